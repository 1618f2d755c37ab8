/*
 * Registers the downloader's active run and carries out the steps that several flows share. An
 * ActiveRun enters its Run here, and EndRun takes it out again, whether the run's own routine or
 * StopEverything gets there first. Work on the folder's records goes through the disk lane with
 * copied inputs, and its results are applied to the shared state afterwards.
 */
#include "patch/flows/downloader_core.h"

#include "base/exception.h"
#include "base/text/strings.h"
#include "engine/async/waits.h"
#include "patch/install/pending_files.h"
#include "patch/log.h"

namespace lumbra::PatchDownloader {

ActiveRun::ActiveRun(DownloaderCore& core, const DownloadJob& job)
    : _core(core), _run(std::make_shared<Run>(job, ++core.epoch)) {
    core._run = _run;
}

void DownloaderCore::EndRun(Run& run) {
    // A second call for the same run does nothing, and a late End cannot close a newer run. The
    // caller must hold its own pointer to the run, because the reset below may drop the last other
    // one.
    if (_run.get() != &run) return;
    run.StopWorkers();
    run.ended.SetResult();
    StopSpeedUpdates();
    _run.reset();
}

// Asks again after each wake-up, because another waiter may have begun a new run before this
// routine resumes.
Task<> DownloaderCore::WhenNoRunIsActive() const {
    while (_run) co_await _run->ended.GetFuture();
}

void DownloaderCore::RequestCancel() {
    if (_run) _run->shouldCancel = true;
}

void DownloaderCore::StopEverything() {
    RequestCancel();
    // The local copy keeps the Run alive while EndRun drops the registered pointer. An ActiveRun
    // that is destroyed later finds its run already taken out.
    if (const auto run = _run) EndRun(*run);
    host.StopAllRoutines();
}

void DownloaderCore::DiscardPreparedTasks() {
    analyzedContent.reset();
    isPrepared = false;
}

void DownloaderCore::SetStatus(DownloadStatus status, const std::string& message) {
    // Set before the event, so that a subscriber who reads the status sees the new one. A
    // subscriber may also stop the download during the call, so a flow has to look at HasEnded
    // afterwards.
    currentStatus = status;
    Notify(surface.OnStatusChanged, status, message);
}

bool DownloaderCore::IsVerboseDownloadLoggingEnabled() const {
    return buildPublishType == DownloaderBuildPublishType::Dev || buildPublishType == DownloaderBuildPublishType::Test;
}

void DownloaderCore::SetTotalBytes(int64_t totalBytes, std::string_view reason) {
    if (!surface.enableResume) resume.completedFiles.Clear();
    reporter.SetTotalBytes(totalBytes, reason);
}

void DownloaderCore::InitializeCapacityMetrics(int64_t totalBytes, int totalFiles) {
    SetTotalBytes(totalBytes, "InitializeCapacityMetrics");
    reporter.UpdateCapacityInfo(totalBytes, totalFiles);
    reporter.progress = {.total = totalFiles};
}

void DownloaderCore::StartSpeedUpdates() {
    StopSpeedUpdates();
    _speedUpdateCoroutine = host.StartRoutine(ContinuousSpeedUpdate());
}

Task<> DownloaderCore::ContinuousSpeedUpdate() {
    while (currentStatus == DownloadStatus::Downloading) {
        co_await engine::Delay(ProgressReporter::kSpeedUpdateInterval);
        if (currentStatus == DownloadStatus::Downloading) reporter.TriggerProgressUpdate();
    }
}

void DownloaderCore::CheckResumableDownload() {
    resume.hasResumableDownload = false;
    if (surface.enableResume) resume.CheckResumableDownload(job);
}

void DownloaderCore::SweepOutputDir() {
    // The exchange yields the folder of the previous sweep, so repeated calls for one folder sweep
    // it once, while folders A, B, A give three sweeps.
    if (std::exchange(_sweptDir, job.outputDir) == job.outputDir) return;
    engine::Pool::Submit([folder = job.outputDir] { base::SweepTemporaryFiles(folder); });
}

Task<bool> DownloaderCore::MarkPending(Run& run, ResourceList resources) {
    try {
        co_await disk.Run([folder = run.job.outputDir, resources] { PendingFiles(folder).Add(resources); });
        co_return true;
    } catch (const base::IoError& error) {
        LogError("[HighSpeedBackgroundDownloader] ❌ 无法记录待更新文件: {0}", error.what());
    }
    // With 8 files, current and failed both become 8, so no file is left to wait for. The reporter
    // keeps its own copy of the counts, which has to follow.
    run.fileProgress.current = run.fileProgress.failed = run.fileProgress.total;
    reporter.fileProgress = run.fileProgress;
    co_return false;
}

Task<> DownloaderCore::CleanVersionStatusManifest(std::string outputDir, int targetVersion) {
    using Names = std::unordered_set<std::string, base::CaselessHash, base::CaselessEqual>;
    const Names dropped = co_await disk.Run([outputDir, targetVersion] {
        Names names;
        for (auto& entry : PatchFolder(outputDir).CleanVersionStatusManifest(targetVersion)) {
            names.insert(std::move(entry.name));
        }
        return names;
    });
    if (dropped.empty()) co_return;
    // A plan made earlier counts on files that are gone now.
    DiscardPreparedTasks();
    // The set ignores case, so a name that is spelled with other capitals is dropped too.
    const auto isDropped = [&dropped](const std::string& name) { return dropped.contains(name); };
    resume.completedFiles.RemoveIf(isDropped);
    failedResources.RemoveIf(isDropped);
}

Task<bool> DownloaderCore::GenerateFinalManifestAndCleanup(std::string outputDir, FinalMerge merge) {
    const bool isFlushed = co_await disk.Run([folder = PatchFolder(outputDir), merge = std::move(merge)] {
        return folder.GenerateFinalManifestAndCleanup(merge);
    });
    // A digest would prove nothing now: the system may answer from memory what never reached the disk.
    if (!isFlushed) resume.DistrustUnflushedFiles({.outputDir = outputDir});
    co_return isFlushed;
}

Callback<void()> DownloaderCore::FailedFilesListWriter(const DownloadJob& forJob) const {
    const bool hasMirror = downloadService && !downloadService->GetActiveCdnSources().empty();
    // The list, the job and the mirror are copied now, so the writer can run on another thread
    // while the core's own state changes.
    return [failed = failedResources.List(), forJob,
            mirror = hasMirror ? downloadService->GetActiveCdnSources().front() : ""] {
        WriteFailedFilesList(failed, forJob, mirror);
    };
}

}  // namespace lumbra::PatchDownloader
