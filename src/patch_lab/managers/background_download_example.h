#pragma once

#include <optional>
#include <string>
#include <vector>

#include "patch/records/version_info.h"
#include "patch_lab/managers/display_texts.h"
#include "patch_lab/managers/manager_hosts.h"
#include "patch_lab/managers/task_download_manager.h"
#include "patch_lab/managers/transports.h"

namespace lumbra::PatchDownloader {

/// Brings the files of exactly one patch version from the built-in mirrors into a folder, over either transport.
/// It reports through `DownloadEvents`, and its runs outlast scene loads. Main thread only.
class BackgroundDownloadExample final : public TaskDownloadManager {
public:
    /// The first call also makes the host object.
    static BackgroundDownloadExample& Instance();
    /// Destroys the host object for good: the engine transport fails from then on.
    static void Cleanup();

    [[nodiscard]] bool IsDownloading() const { return CurrentStatus() == DownloadStatus::Downloading; }
    /// A run works from the values it started with.
    [[nodiscard]] DownloadConfig& Config() { return *_config; }

    /// An empty folder keeps the previous one.
    void SetDownloadParameters(std::string platform, int targetVersion, std::string outputDir, int maxConcurrent);
    void SetNetworkLibrary(NetworkLibrary networkLibrary);

    /// Both skip the names of a matching resume file. They give true when every file is there.
    engine::Future<bool> StartDownloadAsync() { return engine::Spawn(Begin(false)); }
    engine::Future<bool> ResumeDownloadAsync() { return engine::Spawn(Begin(true)); }
    /// Both abort the transfers. The run ends a little later, as cancelled.
    void CancelDownload();
    void PauseDownload();

    /// A copy, without the speed.
    [[nodiscard]] DownloadProgressInfo GetProgress() const;
    [[nodiscard]] std::string GetCurrentDownloadInfo() const;
    [[nodiscard]] static std::string FormatBytes(int64_t bytes) { return SizeText(bytes); }

    // For buttons.
    void StartDownload() { StartDownloadAsync(); }
    void ResumeDownload() { ResumeDownloadAsync(); }
    void Cancel() { CancelDownload(); }
    void CheckResumable();
    void UpdateProgress() const { DownloadEvents::TriggerProgressUpdated(CurrentProgress()); }

    /// Also reads "verRes:" and "platform:". Throws IoError.
    [[nodiscard]] static std::vector<ResourceInfo> ParseManifestLocal(const std::string& path);

private:
    friend class WebRequestTaskWrapper;

    BackgroundDownloadExample() = default;
    void CreateHost();
    Task<bool> Begin(bool isResume);
    void SetStatus(DownloadStatus status, const std::string& message) override;
    void LoadProgress(const FileRun& run);
    void SaveProgress(const FileRun& run) const;

    // The run, in background_download_example_run.cpp.
    Task<bool> ExecuteDownloadAsync(FileRun& run) override;
    void EndCancelled(const FileRun& run) override;
    Task<bool> DownloadManifestAsync(const FileRun& run);
    Task<bool> DownloadFileWithHttpClientAsync(std::string url, std::string localPath, engine::CancelToken token);
    Task<bool> DownloadFileWithEngineWebRequestAsync(std::string url, std::string localPath, engine::CancelToken token);
    void PrepareDownloadTasksAsync(FileRun& run);
    Task<> ExecuteDownloadTasksAsync(FileRun& run, CrossPlatformSemaphore semaphore);
    Task<bool> DownloadSingleResourceAsync(const FileRun& run, FileRun::File file);
    Task<bool> TryUrl(std::string url, FileRun::File file, engine::CancelToken token);
    void OnFileCounted(const FileRun& run, const ResourceInfo& resource, bool succeeded);

    static inline Handle<engine::SceneObject> _persistentObject;
    static inline Handle<SceneIndependentController> _persistentController;

    const FileClient _httpClient{"Client-BackgroundDownloader/1.0"};
    std::optional<WebRequestTaskWrapper> _webRequestWrapper;
    NetworkLibrary _networkLibrary = NetworkLibrary::EngineWebRequest;
    const VersionInfo _versionInfo = VersionInfo::CreateDefault();
    NameSet _completedFiles;
};

}  // namespace lumbra::PatchDownloader
