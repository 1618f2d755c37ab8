#include <algorithm>

#include "base/exception.h"
#include "base/files/files.h"
#include "engine/async/waits.h"
#include "patch/flows/flows.h"
#include "patch/log.h"
#include "patch/transfer/fetch.h"
#include "patch/transfer/write.h"

// Workers are routines of their run and are stopped with it. One that a subscriber stops in the middle of a step goes
// on to its next wait, past the end of the run's own routine; that is why they share the ownership of the run.

namespace lumbra::PatchDownloader {
namespace {

using SharedRun = std::shared_ptr<Run>;

constexpr double kPollSeconds = 0.5;
constexpr int kFilesPerSave = 10;

/// A small file is held whole, to its entry's length, and written in one trip to the pool: streaming it would cost more
/// hand-overs between threads than it has bytes, and a cut one costs little to fetch again.
Task<bool> FetchOnce(const std::string& url, const ResourceInfo& resource, const std::string& path, const Run& run) {
    if (resource.length > 0 && static_cast<uint64_t>(resource.length) <= kSmallFileAtMost) {
        return DownloadService::FetchFile(url, path, FetchOptions::ForFile(resource, kFileTimeoutSeconds),
                                          {CheckAgainst(resource), run.gate});
    }
    return DownloadService::StreamFile(url, StreamTarget::Of(resource, path),
                                       {.idleSeconds = kFileTimeoutSeconds, .gate = run.gate});
}

/// Tries each candidate URL once, until one serves the file as the manifest describes it.
Task<bool> TryMirrors(DownloaderCore& core, const Run& run, const ResourceInfo& resource, int queue) {
    const std::string& name = resource.name;
    const std::optional<std::string> path = PathUnder(run.job.outputDir, name);
    if (!path) {
        LogError("[HighSpeedBackgroundDownloader] ❌ 文件名超出下载目录: {0}", name);
        co_return false;
    }
    const std::vector<std::string> urls = core.downloadService->BuildResourceUrls(resource, run.job.platform);
    if (urls.empty()) {
        ZORVLog::Error("Resource_DownloadUrlsMissing", {{"resource", name}, {"queue", queue}, {"output_path", path}});
        co_return false;
    }

    const bool isVerbose = core.IsVerboseDownloadLoggingEnabled();
    for (size_t attempt = 1; attempt <= urls.size() && !run.shouldCancel; ++attempt) {
        const std::string& url = urls[attempt - 1];
        const auto logAttempt = [&](LogLevel level, std::string_view event, std::string_view attemptKey) {
            if (!isVerbose) return;
            ZORVLog::Log(level, event,
                         {{"resource", name},
                          {"url", url},
                          {attemptKey, attempt},
                          {"queue", queue},
                          {"size", resource.length},
                          {"output_path", path}});
        };
        logAttempt(LogLevel::Info, "Resource_DownloadAttempt", "attempt");
        if (co_await FetchOnce(url, resource, *path, run)) {
            logAttempt(LogLevel::Info, "Resource_DownloadSuccess", "attempts");
            co_return true;
        }
        logAttempt(LogLevel::Warning, "Resource_DownloadRetry", "attempt");
    }
    if (!run.shouldCancel) {
        // Why, where a mirror said it: such as 404 for a file that it does not have. 0 where none answered so.
        std::vector<int> statuses;
        for (const std::string& url : urls) statuses.push_back(DownloadService::RefusedStatusOf(url));
        ZORVLog::Error("Resource_DownloadFailed", {{"resource", name},
                                                   {"queue", queue},
                                                   {"attempts", urls.size()},
                                                   {"output_path", path},
                                                   {"urls", urls},
                                                   {"statuses", statuses}});
    }
    co_return false;
}

void CountSuccess(DownloaderCore& core, Run& run, const ResourceInfo& resource, int queueIndex) {
    ++run.fileProgress.success;
    ++core.reporter.progress.success;
    core.reporter.bytesDownloaded = AddLength(core.reporter.bytesDownloaded, resource.length);
    core.reporter.UpdateQueueProgressOnComplete(queueIndex);
    core.failedResources.Remove(resource.name);
    if (core.surface.enableResume) core.resume.completedFiles.Add(resource.name);
}

void CountFailure(DownloaderCore& core, Run& run, const ResourceInfo& resource, int queueIndex) {
    ++run.fileProgress.failed;
    ++core.reporter.progress.failed;
    run.failedNames.insert(resource.name);
    core.failedResources.Add(resource);
    Log("❌ 队列{0} 下载失败: {1}", queueIndex + 1, resource.name);
}

void Count(DownloaderCore& core, Run& run, const ResourceInfo& resource, int queueIndex, bool success) {
    FileCounts& progress = core.reporter.progress;
    if (progress.current < progress.total) {
        ++progress.current;
    } else {
        LogWarning("[HighSpeedBackgroundDownloader] ⚠️ 进度计数异常: current({0}) >= total({1})", progress.current,
                   progress.total);
    }
    ++run.fileProgress.current;
    (success ? CountSuccess : CountFailure)(core, run, resource, queueIndex);
    core.reporter.fileProgress = run.fileProgress;

    if (core.surface.enableResume && progress.current % kFilesPerSave == 0) core.resume.SaveProgress(run.job);
    core.reporter.UpdateUI();
    core.reporter.TriggerProgressUpdate();
}

Task<> DownloadResourceCoroutineWithQueue(DownloaderCore& core, Run& run, const ResourceInfo& resource,
                                          int queueIndex) {
    const auto permit = co_await run.semaphore.Acquire();
    if (core.surface.simulateSlowDownload) {
        Log("⏳ 模拟下载延迟 {0}s - 队列{1}: {2}", core.surface.downloadDelaySeconds, queueIndex + 1, resource.name);
        co_await engine::Delay(core.surface.downloadDelaySeconds);
    }
    if (!permit || run.shouldCancel) co_return;

    bool success = false;
    try {
        success = co_await TryMirrors(core, run, resource, queueIndex + 1);
    } catch (const std::exception& error) {
        ZORVDebug::LogException(error);
    }
    Count(core, run, resource, queueIndex, success);
}

/// Flushes the files as soon as the last is in place, in the time that the poll takes to notice it. The final merge
/// still flushes before it records them, and then finds little to do.
class EarlyFlush {
public:
    void StartIfComplete(const Run& run) {
        if (run.fileProgress.success < run.fileProgress.total) return;
        _flush = engine::Spawn(engine::RunOnPool([folder = run.job.outputDir] { return Flush(folder); }));
    }

    /// The system reports a lost write to one flush only, so a failure here must fail the run as the merge's would.
    Task<bool> HasFailed() const { co_return _flush && !co_await *_flush; }

private:
    static bool Flush(const std::string& folder) try {
        base::SyncFileSystem(folder);
        return true;
    } catch (const base::IoError& error) {
        LogError("[HighSpeedBackgroundDownloader] ❌ 生成最终清单失败: {0}", error.what());
        return false;
    }

    std::optional<engine::Future<bool>> _flush;
};

Task<> ProcessQueueDownloads(DownloaderCore& core, SharedRun run, ResourceQueues queues, int queueIndex,
                             std::shared_ptr<EarlyFlush> flush) {
    Log("[HighSpeedBackgroundDownloader] 队列 {0} 开始处理 {1} 个资源", queueIndex, queues.TotalFiles(queueIndex));
    while (queues.HasNext(queueIndex) && !run->shouldCancel) {
        co_await DownloadResourceCoroutineWithQueue(core, *run, queues.Take(queueIndex), queueIndex);
    }
    Log("[HighSpeedBackgroundDownloader] 队列 {0} 处理完成", queueIndex);
    flush->StartIfComplete(*run);
}

Task<> TakeJobs(SharedRun run, std::shared_ptr<int> next, int count, Callback<Task<>(int)> job) {
    while (*next < count && !run->shouldCancel) co_await job((*next)++);
}

/// Starts the run's workers and polls until its files are all counted or it is cancelled. No worker outlasts it.
Task<> ExecuteConcurrentDownloads(Run& run, std::vector<Task<>> downloadTasks, int taskCount) {
    Log("🔄 使用简化并发管理，总任务数: {0}", taskCount);
    for (Task<>& task : downloadTasks) {
        if (!run.shouldCancel) run.workers.Start(std::move(task));
    }
    const FileCounts& counts = run.fileProgress;
    while (!run.shouldCancel && counts.current < counts.total) co_await engine::Delay(kPollSeconds);
    run.StopWorkers();
    if (run.shouldCancel) co_return;

    Log("fileProgress.current {0}", counts.current);
    Log("fileProgress.total {0}", counts.total);
    Log("fileProgress.success {0}", counts.success);
    Log("fileProgress.failed {0}", counts.failed);
    Log("🎉 所有下载任务完成！");
}

}  // namespace

void DistributeResourcesToQueues(DownloaderCore& core, const ResourceList& resources) {
    if (core.downloadService)
        core.reporter.LogActiveDownloadBaseUrlsIfNeeded(core.downloadService->GetActiveCdnSources());
    core.reporter.queueProgress = {};
    Log("📋 资源分配完成: 共{0}个队列，每队列约{1}个文件", kMaxQueues, resources.Count() / kMaxQueues);
}

Task<> ExecuteForEach(Run& run, int count, Callback<Task<>(int)> job) {
    // A routine for each file would only wait its turn at the semaphore, and 40,000 of them would stall a frame.
    const auto next = std::make_shared<int>(0);
    std::vector<Task<>> workers(std::min(count, run.job.maxConcurrent));
    for (Task<>& worker : workers) worker = TakeJobs(run.shared_from_this(), next, count, job);
    return ExecuteConcurrentDownloads(run, std::move(workers), count);
}

void FailAll(DownloaderCore& core, Run& run, const ResourceList& resources) {
    const int count = resources.Count();
    run.fileProgress = {.total = count, .current = count, .failed = count};
    core.reporter.progress = core.reporter.fileProgress = run.fileProgress;
    for (const ResourceInfo& resource : resources) {
        run.failedNames.insert(resource.name);
        core.failedResources.Add(resource);
    }
}

Task<bool> BeginResources(DownloaderCore& core, Run& run, ResourceList resources) {
    core.reporter.fileProgress = run.fileProgress = {.total = resources.Count()};
    if (co_await core.MarkPending(run, resources)) co_return true;
    FailAll(core, run, resources);
    co_return false;
}

Task<> FetchByQueues(DownloaderCore& core, Run& run, ResourceList resources) {
    if (!co_await BeginResources(core, run, resources)) co_return;
    const ResourceQueues queues(resources, kMaxQueues);
    const auto flush = std::make_shared<EarlyFlush>();
    std::vector<Task<>> tasks(queues.UsedQueues());
    for (int queue = 0; queue < queues.UsedQueues(); ++queue) {
        tasks[queue] = ProcessQueueDownloads(core, run.shared_from_this(), queues, queue, flush);
    }
    co_await ExecuteConcurrentDownloads(run, std::move(tasks), queues.UsedQueues());
    co_await core.resume.WhenSaved();
    if (!co_await flush->HasFailed()) co_return;
    core.resume.DistrustUnflushedFiles(run.job);
    FailAll(core, run, resources);
}

Task<> FetchByPermits(DownloaderCore& core, Run& run, ResourceList resources) {
    if (!co_await BeginResources(core, run, resources)) co_return;
    co_await ExecuteForEach(run, resources.Count(), [&core, &run, resources](int index) {
        return DownloadResourceCoroutineWithQueue(core, run, resources[index], index % kMaxQueues);
    });
    co_await core.resume.WhenSaved();
}

}  // namespace lumbra::PatchDownloader
