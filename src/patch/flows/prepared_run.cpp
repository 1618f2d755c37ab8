/*
 * Takes an analysed plan from preparation to its settled result. Preparing stores the plan and
 * marks it ready; executing opens a run, fetches through the ten queues or a batch strategy, and
 * merges the final manifest only if the fetch succeeded. Then the status is reported, the plan
 * dropped, the run ended and completion announced, in that order. Status subscribers may stop the
 * run in between, hence the repeated HasEnded checks.
 */
#include "patch/flows/flows.h"
#include "patch/log.h"

namespace lumbra::PatchDownloader {
namespace {

using enum DownloaderBatchMode;

/// The log lines of a settlement.
struct SettlementLines {
    const char* completed;
    const char* cancelled;
    const char* failed;
};

constexpr SettlementLines kOwnLines = {"[HighSpeedBackgroundDownloader] ✅ 所有下载任务完成",
                                       "[HighSpeedBackgroundDownloader] ⏹️ 下载已取消",
                                       "[HighSpeedBackgroundDownloader] ❌ 下载失败，{0} 个文件失败"};
constexpr SettlementLines kBatchLines = {"[HighSpeedBackgroundDownloader] ✅ 批量下载任务完成",
                                         "[HighSpeedBackgroundDownloader] ⏹️ 批量下载已取消",
                                         "[HighSpeedBackgroundDownloader] ❌ 批量下载失败，{0} 个文件失败"};

// Counts the queues that receive work, not the files, so many files still give no more than
// kMaxQueues.
int TaskCount(const UpdatePlan& plan) { return ResourceQueues(plan.needDownloadResources, kMaxQueues).UsedQueues(); }

Task<bool> RunOwnQueues(DownloaderCore& core, Run& run, ResourceList resources) {
    Log("📋 [原有方案] 批量模式未启用，使用传统 10 队列下载");
    co_await FetchByQueues(core, run, resources);
    const FileCounts& counts = run.fileProgress;
    Log("[ExecutePreparedDownloadCoroutine] 完成检查: success={0}, failed={1}, total={2}, shouldCancel={3}",
        counts.success, counts.failed, counts.total, run.shouldCancel);
    // No failures is not enough: with 9 successes, 0 failures and a total of 10, one file was
    // never settled, and the result is false.
    co_return counts.failed == 0 && !run.shouldCancel && counts.success >= counts.total;
}

Task<bool> RunBatchMode(DownloaderCore& core, Run& run, DownloaderBatchMode mode, ResourceList resources) {
    Log("🚀 [批量优化] 启用批量模式: {0}，文件数: {1}", mode, resources.Count());
    switch (mode) {
        case QueueBatch: Log("📦 [Queue+A] 使用队列批量优化策略"); break;
        case QueueAdaptive: Log("🧠 [Queue+B] 使用队列自适应优化策略"); break;
        case QueuePipeline: Log("🚀 [Queue+C] 使用队列流水线优化策略"); break;
        case AutoSelect:
            Log("🤖 [自动选择] 根据系统配置自动选择批量策略");
            // Has to be resolved before the call below, which expects one of the three concrete
            // strategies.
            mode = AutoSelectBatchMode();
            Log("🤖 [自动选择] 选择了 {0} 模式", mode);
            break;
        default:
            LogWarning("⚠️ 未知的批量模式: {0}，降级到原有下载方案", mode);
            co_await FetchByQueues(core, run, resources);
            co_return run.fileProgress.failed == 0 && !run.shouldCancel;
    }
    co_return co_await ExecuteStrategy(core, run, mode, resources);
}

void ReportStatus(DownloaderCore& core, const Run& run, bool success, const SettlementLines& lines) {
    // Success is tested first, so a cancel that arrives during the final merge, after all files
    // were fetched, still reports Completed.
    if (success) {
        core.SetStatus(DownloadStatus::Completed, "下载完成");
        Log(lines.completed);
    } else if (run.shouldCancel) {
        core.SetStatus(DownloadStatus::Cancelled, "下载已取消");
        Log(lines.cancelled);
    } else {
        core.SetStatus(DownloadStatus::Failed, Format("下载失败，{0} 个文件失败", run.fileProgress.failed));
        LogError(lines.failed, run.fileProgress.failed);
    }
}

}  // namespace

int PrepareDownloadTasks(DownloaderCore& core, const UpdatePlan& plan) {
    core.reporter.hasLoggedActiveCdnBases = false;
    const ResourceList& resources = plan.needDownloadResources;
    if (resources.IsEmpty()) {
        Log("[HighSpeedBackgroundDownloader] ✅ 没有需要下载的资源: needDownloadResources为空或已在分析阶段过滤完成");
        return 0;
    }
    DistributeResourcesToQueues(core, resources);
    Log("[HighSpeedBackgroundDownloader] 开始构建下载任务列表，需下载资源数: {0}", resources.Count());
    Log("[HighSpeedBackgroundDownloader] ✅ 已准备 {0} 个队列下载任务 (共 {1} 个队列)", TaskCount(plan), kMaxQueues);
    core.analyzedContent = plan;
    core.isPrepared = true;
    return TaskCount(plan);
}

Task<> ExecutePreparedDownloadCoroutine(DownloaderCore& core, UpdatePlan plan) {
    Log("[HighSpeedBackgroundDownloader] 🚀 玩家确认下载，开始执行 {0} 个下载任务", TaskCount(plan));
    core.isPrepared = false;
    // Takes the limit that is set now, not the one from the analysis. It must come before the run
    // is made, because the run receives this job.
    plan.job.maxConcurrent = core.job.maxConcurrent;
    ActiveRun run(core, plan.job);
    core.SetStatus(DownloadStatus::Downloading, "开始下载");
    if (run.HasEnded()) co_return;
    core.StartSpeedUpdates();

    // Read once, so that the strategy and the closing log lines agree even if the setting changes
    // during the download.
    const DownloaderBatchMode mode = core.batchMode;
    const ResourceList& resources = plan.needDownloadResources;
    bool success = false;
    try {
        success = co_await (mode == Disabled ? RunOwnQueues(core, *run, resources)
                                             : RunBatchMode(core, *run, mode, resources));
    } catch (const std::exception& error) {
        // The flag is still false here, so the run is settled below as cancelled or failed instead
        // of staying open.
        ZORVDebug::LogException(error);
    }
    if (run.HasEnded()) co_return;
    core.StopSpeedUpdates();

    if (success) {
        FinalMerge merge{.filteredResources = plan.filteredResources};
        // Starting this run raised the epoch by one. A plan of epoch 7 therefore expects 8 here; 9
        // means that another analysis has begun since and may have changed the folder, so the
        // version is not recorded as examined.
        if (core.epoch == plan.epoch + 1) merge.examinedVersion = plan.version;
        success = co_await core.GenerateFinalManifestAndCleanup(plan.job.outputDir, std::move(merge));
        // Comes before the report, which puts the number of failed files into its message.
        if (!success) FailAll(core, *run, resources);
    }
    ReportStatus(core, *run, success, mode == Disabled ? kOwnLines : kBatchLines);
    if (run.HasEnded()) co_return;
    core.DiscardPreparedTasks();
    // Ended before the event, so that a subscriber can start the next download from its handler.
    // The destructor's second End then leaves that new run alone.
    run.End();
    Notify(core.surface.OnDownloadCompleted, success);
}

}  // namespace lumbra::PatchDownloader
