/*
 * Downloads a target version with one of three queue strategies, or by plain permits if the mode
 * names none of them. A run fetches the manifest, keeps the entries up to the target, settles the
 * mode and passes the list to an adapter. The adapter starts the strategy's component and copies
 * its statistics and failed files into the run, the reporter and the core. Components are created
 * at first use and kept on the core until CleanupBatchDownloaders destroys them.
 */
#include <algorithm>

#include "base/exception.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/text/text.h"
#include "patch/flows/flows.h"
#include "patch/install/selection.h"
#include "patch/log.h"
#include "patch/strategies/queue_adaptive_downloader.h"
#include "patch/strategies/queue_batch_optimizer.h"
#include "patch/strategies/queue_pipeline_downloader.h"

namespace lumbra::PatchDownloader {
namespace {

using enum DownloaderBatchMode;

// If the system gives no figure, 2048 MB is assumed, which AutoSelectBatchMode turns into
// QueueBatch.
int64_t GetAvailableMemoryMB() { return QueryAvailableMemory().value_or(2048 * kMegabyte) / kMegabyte; }

/// Starts a strategy for a run, and carries what it reports back into the downloader.
class StrategyAdapter {
public:
    // Keeps references to the core and the run, which must outlive it, but its own copy of the
    // list. It serves one run, as _success starts out false and is not reset.
    StrategyAdapter(DownloaderCore& core, Run& run, const ResourceList& resources)
        : _core(core), _run(run), _resources(resources) {}

    Task<bool> ExecuteQueueBatchDownload() {
        using Stats = QueueBatchOptimizer::QueueBatchStats;
        Log("📦 [Queue+A] 启动批量写入优化");
        QueueBatchOptimizer& strategy = Ensure(_core.queueBatchOptimizer);
        // Of the three strategies only this one is also given a details handler, the target
        // version and a progress file.
        co_await strategy.QueueBatchDownload(
            _resources, _core.downloadService, _run.job.outputDir, _run.semaphore, _run.job.platform, ProgressHandler(),
            [&](bool success, const Stats& stats) {
                // The callback refers to this coroutine's frame, so it may be called only while
                // the await above lasts. If it is never called, _success stays false and the run
                // counts as failed.
                Complete("A", strategy, success, stats);
                Log("   I/O减少: {0:F1}%", stats.IoReduction(stats.TotalBatchWrites));
            },
            [this](const Stats& stats) { ShowDetails(stats); }, _run.job.targetResv, _run.job.ProgressFilePath());
        co_return _success;
    }

    Task<bool> ExecuteQueueAdaptiveDownload() {
        Log("🧠 [Queue+B] 启动自适应内存监控");
        QueueAdaptiveDownloader& strategy = Ensure(_core.queueAdaptiveDownloader);
        co_await strategy.QueueAdaptiveDownload(
            _resources, _core.downloadService, _run.job.outputDir, _run.semaphore, _run.job.platform, ProgressHandler(),
            [&](bool success, const QueueAdaptiveDownloader::QueueAdaptiveStats& stats) {
                Complete("B", strategy, success, stats);
                Log("   内存调整: {0}次", stats.MemoryAdjustments);
                Log("   GC触发: {0}次", stats.GCTriggers);
            });
        co_return _success;
    }

    Task<bool> ExecuteQueuePipelineDownload() {
        Log("🚀 [Queue+C] 启动流水线并行");
        QueuePipelineDownloader& strategy = Ensure(_core.queuePipelineDownloader);
        co_await strategy.QueuePipelineDownload(
            _resources, _core.downloadService, _run.job.outputDir, _run.semaphore, _run.job.platform, ProgressHandler(),
            [&](bool success, const QueuePipelineDownloader::QueuePipelineStats& stats) {
                Complete("C", strategy, success, stats);
                Log("   并行效率: {0:F2}x", stats.ParallelEfficiency());
            });
        co_return _success;
    }

private:
    // Adds the component to the host's owner only while the handle is empty, so a later run reuses
    // the one from before.
    template <class Strategy>
    Strategy& Ensure(Handle<Strategy>& strategy) const {
        if (!strategy) strategy = _core.host.Owner().AddComponent<Strategy>();
        return *strategy;
    }

    [[nodiscard]] Callback<void(float)> ProgressHandler() const {
        // Captures the surface's handle by reference and tests it on each call, so a bar that is
        // set or removed during the run is respected.
        return [&bar = _core.surface.totalProgressBar](float fraction) {
            if (bar) bar->SetValue(fraction);
        };
    }

    void ShowDetails(const QueueBatchOptimizer::QueueBatchStats& stats) {
        const DownloaderSurface& surface = _core.surface;
        const int done = stats.DownloadedFiles;
        // A total of at least 1 keeps the percentage from dividing by zero. The files done stand
        // for both the current and the successful count.
        const FileCounts counts{std::max(stats.TotalFiles, 1), done, done, stats.FailedFiles};
        if (surface.totalProgressText) {
            // When no current speed is known, the average stands in: 0 now and 3.5 on average
            // shows 3.50MB/s here, while the separate speed text below still shows 0.00MB/s.
            const float speed = stats.CurrentSpeedMBps > 0 ? stats.CurrentSpeedMBps : stats.AverageSpeedMBps();
            surface.totalProgressText->SetText(
                Format("{0:F1}% ({1}/{2}) - {3:F2}MB/s", counts.Percentage(), done, counts.total, speed));
        }
        if (surface.progressText) surface.progressText->SetText(Format("速度: {0:F2}MB/s", stats.CurrentSpeedMBps));

        ProgressReporter& reporter = _core.reporter;
        reporter.fileProgress = _run.fileProgress = counts;
        reporter.bytesDownloaded = stats.DownloadedBytes;
        // The strategy reports megabytes per second, the reporter holds bytes per second.
        reporter.currentDownloadSpeed = stats.CurrentSpeedMBps * kMegabyte;
        reporter.TriggerProgressUpdateForFiles();
    }

    void Complete(const char* letter, const QueueStrategy& strategy, bool success, const TransferStats& stats) {
        _success = success;
        _core.reporter.fileProgress.failed = _run.fileProgress.failed = stats.FailedFiles;
        // All files of this run leave the failed list before this run's failures are added. With
        // a, b and x listed, a run over a and b in which only b fails leaves b and x: a has come
        // through, and x was not part of the run.
        if (!_core.failedResources.IsEmpty()) {
            for (const ResourceInfo& resource : _resources) _core.failedResources.Remove(resource.name);
        }
        for (const ResourceInfo& resource : strategy.FailedResources()) _core.failedResources.Add(resource);
        Log("📊 [Queue+{0}] 完成统计:", letter);
        Log("   速度: {0:F2}MB/s", stats.AverageSpeedMBps());
    }

    DownloaderCore& _core;
    Run& _run;
    ResourceList _resources;
    bool _success = false;
};

/// The manifest's entries up to the target; absent after a logged failure.
Task<std::optional<ResourceList>> FetchAllEntries(DownloaderCore& core, DownloadJob job) {
    const std::optional<std::string> path = co_await DownloadManifestCoroutine(core, job);
    if (!path) {
        LogError("❌ 清单下载失败");
        co_return std::nullopt;
    }
    co_return co_await core.disk.Run([path, job]() -> std::optional<ResourceList> {
        try {
            const std::vector<ResourceInfo> all = DownloadService::ParseManifest(*path);
            // A manifest without entries counts as a parse failure. One whose entries all lie
            // above the target is valid and gives an empty list.
            if (!all.empty()) return FilterResourcesByVersion(all, job.targetResv);
        } catch (const base::IoError& error) {
            ZORVDebug::LogException(error);
        }
        LogError("❌ 清单解析失败");
        return std::nullopt;
    });
}

}  // namespace

DownloaderBatchMode AutoSelectBatchMode() {
    const int64_t megabytes = GetAvailableMemoryMB();
    Log("🤖 自动选择模式: 可用内存 {0}MB", megabytes);
    // The bounds: 2047 MB gives QueueAdaptive, 2048 and 4096 give QueueBatch, 4097 gives
    // QueuePipeline.
    if (megabytes < 2048) return QueueAdaptive;
    return megabytes <= 4096 ? QueueBatch : QueuePipeline;
}

// Any mode other than QueueBatch and QueueAdaptive runs the pipeline, so the caller must have
// resolved AutoSelect and sorted out other values before.
Task<bool> ExecuteStrategy(DownloaderCore& core, Run& run, DownloaderBatchMode mode, ResourceList resources) {
    if (!co_await BeginResources(core, run, resources)) co_return false;
    StrategyAdapter adapter(core, run, resources);
    if (mode == QueueBatch) co_return co_await adapter.ExecuteQueueBatchDownload();
    if (mode == QueueAdaptive) co_return co_await adapter.ExecuteQueueAdaptiveDownload();
    co_return co_await adapter.ExecuteQueuePipelineDownload();
}

Task<> BatchOptimizedDownloadCoroutine(DownloaderCore& core) {
    if (core.IsDownloading()) co_return LogWarning("⚠️ 下载已在进行中");
    ActiveRun run(core, core.job);
    // Refers to the core's own flag and clears it first, so that each early return below leaves
    // the run recorded as failed.
    bool& succeeded = core.lastBatchDownloadSucceeded = false;
    DownloaderBatchMode mode = core.batchMode;
    Log("🚀 [批量优化] 开始下载，模式: {0}", mode);
    core.reporter.UpdateStatusText("正在下载清单...");
    const std::optional<ResourceList> resources = co_await FetchAllEntries(core, run->job);
    if (!resources) co_return;
    Log("📊 过滤后需要下载: {0} 个文件", resources->Count());

    if (mode == AutoSelect) {
        // The choice is stored in the core as well, so the next run uses it without measuring
        // memory again, unless batchMode is set back to AutoSelect.
        core.batchMode = mode = AutoSelectBatchMode();
        Log("🤖 自动选择模式: {0}", mode);
    }
    if (mode != QueueBatch && mode != QueueAdaptive && mode != QueuePipeline) {
        LogWarning("⚠️ 未启用批量优化，使用原有方案");
        co_return co_await DownloadResources(core, run, *resources, [&](bool success) { succeeded = success; });
    }

    succeeded = co_await ExecuteStrategy(core, *run, mode, *resources);
    core.reporter.UpdateStatusText(succeeded ? "✅ 批量下载完成！" : "⚠️ 批量下载完成，但有失败文件");
    if (succeeded) co_return Log("✅ [批量优化] 下载完成，模式: {0}", mode);
    LogWarning("⚠️ [批量优化] 下载有失败，模式: {0}", mode);
}

void CleanupBatchDownloaders(DownloaderCore& core) {
    // The exchange empties the core's handle before the component is destroyed, so Ensure creates
    // a new one next time.
    engine::Destroy(std::exchange(core.queueBatchOptimizer, {}));
    engine::Destroy(std::exchange(core.queueAdaptiveDownloader, {}));
    engine::Destroy(std::exchange(core.queuePipelineDownloader, {}));
}

}  // namespace lumbra::PatchDownloader
