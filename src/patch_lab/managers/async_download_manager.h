#pragma once

#include <memory>
#include <string>

#include "engine/platform/settings.h"
#include "patch/records/progress_data.h"
#include "patch_lab/managers/file_run.h"
#include "patch_lab/managers/manager_hosts.h"
#include "patch_lab/managers/transports.h"

namespace lumbra::PatchDownloader {

/// The prototype of the task-based managers. It has their whole shape, but fetches a fixed list of two test files
/// into the data folder, and raises no events. It lives for the whole process. Main thread only.
class AsyncDownloadManager final : public base::Object {
public:
    using ProgressData = PatchDownloader::ProgressData;

    /// Where "manifest.json" and the test files are asked for.
    static engine::Setting<std::string> placeholderHost;

    /// The first call also makes the host object.
    static AsyncDownloadManager& Instance();
    /// Destroys the host object. The manager stays.
    static void Cleanup();

    [[nodiscard]] DownloadStatus CurrentStatus() const { return _status; }
    /// Each start makes a new record.
    [[nodiscard]] const LiveProgress& CurrentProgress() const { return _progress; }
    [[nodiscard]] bool CanResume() const { return _canResume; }
    void SetCanResume(bool canResume) { _canResume = canResume; }

    /// Accepted only at first and after a cancellation. The arguments change nothing.
    engine::Future<bool> StartDownloadAsync(int targetVersion, std::string platform);
    /// Fails with the error of a resume file that cannot be read.
    engine::Future<bool> ResumeDownloadAsync() { return engine::Spawn(Resume()); }
    /// Throws IoError when the resume file cannot be saved.
    void CancelDownload();

private:
    AsyncDownloadManager() = default;
    void InitializePersistent();

    Task<bool> Start(int targetVersion, std::string platform);
    Task<bool> Resume();
    void BeginRun();
    bool EndRun(bool succeeded);
    Task<bool> DownloadManifestInBackground();
    Task<> FilterResourcesAsync(int targetVersion, std::string platform);
    Task<bool> DownloadFilesAsync();
    Task<bool> DownloadSingleFileAsync(FileRun::File file);
    void SaveProgress() const;
    void LoadProgress();

    static inline Handle<engine::SceneObject> _persistentManagerObject;

    const FileClient _httpClient{"Client-AsyncDownloadManager/1.0"};
    const DownloadConfig _config;
    const CrossPlatformSemaphore _semaphore{3, 3};
    DownloadStatus _status = DownloadStatus::Idle;
    std::shared_ptr<FileRun> _run;
    /// The run's own counts. `_progress` tells only of the files that succeeded.
    LiveProgress _runCounts = std::make_shared<DownloadProgressInfo>();
    LiveProgress _progress = std::make_shared<DownloadProgressInfo>();
    NameSet _completedFiles;
    ResourceList _filteredResources;
    bool _canResume = false;
};

}  // namespace lumbra::PatchDownloader
