#pragma once

#include <optional>
#include <string>
#include <vector>

#include "patch_lab/managers/display_texts.h"
#include "patch_lab/managers/stepped_downloader.h"

namespace lumbra::PatchDownloader {

/// Brings a folder up to a patch version, in routines of the main loop. There is one, kept across scene loads. It
/// reports to its own widgets after each file, and through `DownloadEvents`. Main thread only.
class BackgroundDownloadCoroutine : public SteppedDownloader {
public:
    using SimpleSemaphore = engine::ClampedSemaphore;

    /// This manager's layout of the resume file. The common reader understands all of it but the time.
    struct ProgressData {
        std::string platform;
        int targetVersion = 0;
        std::vector<std::string> completedFiles;
        /// Local time.
        std::string timestamp;

        [[nodiscard]] std::string ToJson() const;
    };

    BackgroundDownloadCoroutine() : SteppedDownloader(107, "BackgroundDownload") {}
    static void Reflect(base::TypeBuilder<BackgroundDownloadCoroutine>& type);
    /// Makes one when there is none.
    static Handle<BackgroundDownloadCoroutine> Instance();

    /// These two are only kept.
    int smallFileSizeThreshold = 102400;
    NetworkLibrary networkLibrary = NetworkLibrary::EngineWebRequest;
    bool enableDebugLog = true;

    [[nodiscard]] bool CanResume() const { return HasResumableDownload(); }
    [[nodiscard]] const LiveProgress& CurrentProgress() const { return _progress; }
    [[nodiscard]] DownloadStatus CurrentStatus() const { return _status; }
    void SetCurrentStatus(DownloadStatus status) { _status = status; }
    [[nodiscard]] std::string GetCurrentDownloadInfo() const;
    [[nodiscard]] static std::string FormatBytes(int64_t bytes) { return SizeText(bytes); }

    void SetDownloadParameters(std::string newPlatform, int targetVersion, std::string newOutputDir,
                               int newMaxConcurrent);
    void SetNetworkLibrary(NetworkLibrary library);
    /// A pause does not do this by itself, and a resume is refused without it.
    void CheckResumableState() { CheckResumableDownload(); }

    void StartDownload();
    /// Works from the manifest that is already in the folder.
    void ResumeDownload();
    /// These give `IsDownloading` a moment later, not the run's result.
    engine::Future<bool> StartDownloadAsync();
    engine::Future<bool> ResumeDownloadAsync();
    void CancelDownload();
    void PauseDownload();

    /// Downloads and counts one file. No run uses it.
    Task<> DownloadResourceWithSimpleSemaphore(ResourceInfo resource, std::string outputPath,
                                               SimpleSemaphore semaphore);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Task<bool> IsDownloadingSoon() const;
    Task<> DownloadCoroutine(bool isResume);
    /// Absent when the run has ended.
    std::optional<ResourceList> PrepareDownloadResources();
    void DistributeResourcesToQueues(const ResourceList& resources) const;
    Task<> ExecuteConcurrentDownloads(CrossPlatformSemaphore semaphore);
    Task<bool> DownloadResourceCoroutineWithQueue(FileRun::File file);
    void OnFileCounted(const FileRun::File& file, bool succeeded);
    void EndEarly(DownloadStatus status, const std::string& message);
    void EndRun();

    // The resume file, in background_download_coroutine_resume.cpp.
    [[nodiscard]] static std::string GetProgressFilePath(const DownloadConfig& job);
    void CheckResumableDownload();
    void LoadProgress(const DownloadConfig& job);
    void SaveProgress(const DownloadConfig& job) const;
    void ClearProgress(const DownloadConfig& job);

    void UpdateProgress();
    void UpdateUI() const;
    void UpdateStatus(DownloadStatus status, const std::string& message);
    void UpdateStatusText(std::string text) const { Show(statusText, std::move(text)); }
    void LogDebug(std::string_view message) const;
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);

    DownloadStatus _status = DownloadStatus::Idle;
    /// The resume file that the completed names belong to. Its path tells folder, platform and version.
    std::string _completedFilesOwner;
    int64_t _lastBytesDownloaded = 0;
    double _lastSpeedUpdateTime = 0;
};

}  // namespace lumbra::PatchDownloader
