#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "patch/flows/disk_lane.h"
#include "patch/flows/failed_resources.h"
#include "patch/flows/progress_reporter.h"
#include "patch/flows/resume_store.h"
#include "patch/install/patch_folder.h"
#include "patch/transfer/download_service.h"

namespace lumbra::PatchDownloader {

class QueueAdaptiveDownloader;
class QueueBatchOptimizer;
class QueuePipelineDownloader;

/// The state that the downloader's flows share, and the steps that several of them take.
///
/// The flows are routines of the component that owns this, so they may refer to it freely. Main thread only.
class DownloaderCore {
public:
    DownloaderCore(engine::Component& host, const DownloaderSurface& surface) : host(host), surface(surface) {}

    engine::Component& host;
    const DownloaderSurface& surface;
    Handle<DownloadService> downloadService;
    Handle<QueueBatchOptimizer> queueBatchOptimizer;
    Handle<QueueAdaptiveDownloader> queueAdaptiveDownloader;
    Handle<QueuePipelineDownloader> queuePipelineDownloader;

    DownloadJob job;
    DownloaderBatchMode batchMode = DownloaderBatchMode::Disabled;
    DownloaderBuildPublishType buildPublishType = DownloaderBuildPublishType::Dev;
    std::map<std::string, int64_t> fileExpectedSizes;

    DiskLane disk;
    ProgressReporter reporter{surface};
    ResumeStore resume{reporter, disk};
    FailedResources failedResources;

    /// What the last analysis prepared, until its run has ended.
    std::optional<UpdatePlan> analyzedContent;
    bool isPrepared = false;
    DownloadStatus currentStatus = DownloadStatus::Idle;
    bool lastBatchDownloadSucceeded = false;
    /// Counts the analyses and runs begun. Each may change the folder, which outdates what the earlier ones found.
    int64_t epoch = 0;
    /// Analyses take turns.
    engine::Semaphore analysisTurn{1};

    // ---- The active run

    [[nodiscard]] bool IsDownloading() const { return _run != nullptr; }
    Task<> WhenNoRunIsActive() const;
    void RequestCancel();
    /// Ends the active run at once, and every routine of the component with it.
    void StopEverything();
    void DiscardPreparedTasks();

    // ---- Shared steps

    void SetStatus(DownloadStatus status, const std::string& message);
    [[nodiscard]] bool IsVerboseDownloadLoggingEnabled() const;
    /// Starts the byte and speed counts afresh.
    void SetTotalBytes(int64_t totalBytes, std::string_view reason);
    void InitializeCapacityMetrics(int64_t totalBytes, int totalFiles);
    /// Reports every 0.5 s while the status is Downloading.
    void StartSpeedUpdates();
    void StopSpeedUpdates() { _speedUpdateCoroutine.Stop(); }
    void CheckResumableDownload();
    /// Removes, on the pool, what killed writes have left in the output folder.
    void SweepOutputDir();

    /// What a run must do before it touches a file. If it fails, every file of the run has failed.
    Task<bool> MarkPending(Run& run, ResourceList resources);
    /// The downgrade clean-up. Throws IoError.
    Task<> CleanVersionStatusManifest(std::string outputDir, int targetVersion);
    /// False when the files could not be flushed. The progress file is gone then, so that all are fetched again.
    Task<bool> GenerateFinalManifestAndCleanup(std::string outputDir, FinalMerge merge);
    /// The writing of the failed-file list, to be run on any thread.
    [[nodiscard]] Callback<void()> FailedFilesListWriter(const DownloadJob& forJob) const;

private:
    friend class ActiveRun;

    Task<> ContinuousSpeedUpdate();
    void EndRun(Run& run);

    std::shared_ptr<Run> _run;
    engine::Routine _speedUpdateCoroutine;
    std::string _sweptDir;
};

/// Makes the downloader busy with a new run, from here until `End` or until the routine that holds it is left.
class ActiveRun {
public:
    ActiveRun(DownloaderCore& core, const DownloadJob& job);
    ActiveRun(const ActiveRun&) = delete;
    ~ActiveRun() { End(); }

    void End() { _core.EndRun(*_run); }
    /// True before `End` when a subscriber has stopped the download from within the run's own routine.
    [[nodiscard]] bool HasEnded() const { return _run->ended.IsDone(); }

    Run* operator->() const { return _run.get(); }
    Run& operator*() const { return *_run; }

private:
    DownloaderCore& _core;
    std::shared_ptr<Run> _run;
};

}  // namespace lumbra::PatchDownloader
