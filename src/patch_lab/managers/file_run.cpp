#include "patch_lab/managers/file_run.h"

#include <algorithm>

#include "base/exception.h"
#include "engine/async/waits.h"

namespace lumbra::PatchDownloader {
namespace {

constexpr double kPollInterval = 0.5;

}  // namespace

void FileRun::Plan(const ResourceList& entries, const NameSet& completed) {
    int skipped = 0;
    for (int i = 0; i < entries.Count(); ++i) {
        const ResourceInfo& entry = entries[i];
        if (job.enableResume && completed.Contains(entry.name)) {
            ++skipped;
            _skippedBytes = AddLength(_skippedBytes, entry.length);
        } else if (auto path = PathUnder(job.outputDir, entry.name)) {
            _files.push_back({entry, std::move(*path), i % kMaxQueues});
        } else {
            _refused.push_back(entry);
        }
    }
    _progress->totalFiles = entries.Count();
    _progress->currentFiles = _progress->successFiles = skipped;
    _progress->failedFiles = 0;
    _progress->totalBytes = entries.TotalLength();
    _progress->bytesDownloaded = 0;
    _isPlanned = true;
}

void FileRun::Start(const CrossPlatformSemaphore& semaphore, Steps steps) {
    _steps = std::move(steps);
    for (const ResourceInfo& entry : _refused) {
        _steps.onError(entry, "The name does not lie inside the output folder.");
        Count({entry}, false);
    }
    for (const File& file : _files) _routines.push_back(engine::StartDetached(RunFile(file, semaphore)));
}

Task<> FileRun::RunFile(File file, CrossPlatformSemaphore semaphore) {
    CrossPlatformSemaphore::Permit permit;
    bool succeeded = false;
    try {
        permit = co_await semaphore.Acquire(Token());
        Token().ThrowIfCancelled();
        succeeded = co_await _steps.transfer(file);
    } catch (const base::CancelledError&) {
        _hasDroppedFiles = true;
        co_return;
    } catch (const std::exception& error) {
        _steps.onError(file.resource, error.what());
    }
    Count(file, succeeded);
}

void FileRun::Count(const File& file, bool succeeded) {
    CountFile(*_progress, file.resource, succeeded);
    try {
        _steps.onCounted(file, succeeded);
    } catch (const std::exception& error) {
        _steps.onError(file.resource, error.what());
    }
}

Task<> FileRun::WhenEnded() const {
    for (const engine::Routine& routine : _routines) co_await routine;
}

Task<bool> FileRun::PollUntilEnded() const {
    while (!IsCancelled() && std::ranges::any_of(_routines, &engine::Routine::IsRunning)) {
        co_await engine::Delay(kPollInterval);
    }
    co_return !IsCancelled();
}

void FileRun::Abandon() {
    _gate.Close();
    for (const engine::Routine& routine : _routines) routine.Stop();
}

void CountFile(DownloadProgressInfo& progress, const ResourceInfo& resource, bool succeeded) {
    ++progress.currentFiles;
    ++(succeeded ? progress.successFiles : progress.failedFiles);
    if (succeeded) progress.bytesDownloaded = AddLength(progress.bytesDownloaded, resource.length);
    progress.percentage = CountsOf(progress).Percentage();
}

FileCounts CountsOf(const DownloadProgressInfo& progress) {
    return {progress.totalFiles, progress.currentFiles, progress.successFiles, progress.failedFiles};
}

ResourceList EntriesOfVersions(std::vector<ResourceInfo> entries, int lowest, int highest) {
    std::erase_if(entries,
                  [=](const ResourceInfo& entry) { return entry.patchVer < lowest || entry.patchVer > highest; });
    return entries;
}

}  // namespace lumbra::PatchDownloader
