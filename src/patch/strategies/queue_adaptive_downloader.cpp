#include "patch/strategies/queue_adaptive_downloader.h"

#include <algorithm>
#include <span>

#include "engine/async/waits.h"
#include "engine/platform/device.h"
#include "patch/log.h"

namespace lumbra::PatchDownloader {
namespace {

constexpr int64_t kAmpleMemory = 500 * kMegabyte;
constexpr int kBufferStep = 10;
constexpr size_t kPrintedSizes = 10;

}  // namespace

int64_t QueueAdaptiveDownloader::GetAvailableMemory() { return QueryAvailableMemory().value_or(kAssumedMemory); }

Task<> QueueAdaptiveDownloader::QueueAdaptiveDownload(ResourceList allResources,
                                                      Handle<DownloadService> downloadService, std::string outputDir,
                                                      CrossPlatformSemaphore semaphore, std::string platform,
                                                      Callback<void(float)> onProgress,
                                                      Callback<void(bool, const QueueAdaptiveStats&)> onComplete) {
    _stats = {};
    QueueRunner runner({allResources, downloadService, outputDir, semaphore, platform}, maxQueues, _stats,
                       completedFiles);
    InitializeAdaptiveQueues();
    Log("🧠 [队列自适应下载器] 下载开始");
    Log("📊 配置: {0}队列，自适应缓冲区 {1}-{2}文件", maxQueues, minBufferSize, maxBufferSize);
    Log("💾 初始可用内存: {0}MB", _stats.InitialMemory / kMegabyte);
    LogTotals(_stats);
    const engine::Routine monitor = runner.Start(AdaptiveMemoryMonitor());
    LogDeal(_stats);

    const int workers = runner.Queues().UsedQueues();
    Log("📦 启动 {0} 个队列处理协程（自适应架构）", workers);
    for (int queue = 0; queue < workers; ++queue) runner.StartWorker(ProcessQueueWithAdaptive(runner, queue));
    while (runner.IsFetching()) {
        co_await engine::Delay(kPollSeconds);
        onProgress(_stats.FractionOf(_stats.WrittenFiles));
    }

    monitor.Stop();
    co_await FlushAllQueueBuffers(runner);
    const bool success = Finish(runner);
    PrintStats();
    onComplete(success, _stats);
}

void QueueAdaptiveDownloader::InitializeAdaptiveQueues() {
    completedFiles.Clear();
    _stats.InitialMemory = GetAvailableMemory();
    _stats.QueueCompleted = _stats.QueueBatchWrites = std::vector<int>(maxQueues);
    AdjustBufferSizes();
}

Task<> QueueAdaptiveDownloader::ProcessQueueWithAdaptive(QueueRunner& runner, int queueIndex) {
    Log("🔄 队列 {0} 开始处理 {1} 个文件（自适应模式）", queueIndex, runner.Queues().TotalFiles(queueIndex));
    while (runner.Queues().HasNext(queueIndex)) {
        const QueueRunner::Outcome outcome = (co_await runner.FetchNext(queueIndex)).outcome;
        if (outcome == QueueRunner::Outcome::Skipped) ++_stats.DownloadedFiles;
        if (outcome != QueueRunner::Outcome::Fetched) continue;
        if (runner.Buffered(queueIndex) >= currentBufferSize) runner.StartWriter(FlushQueueBuffer(runner, queueIndex));
        ++_stats.QueueCompleted[queueIndex];
    }
    Log("✅ 队列 {0} 处理完成", queueIndex);
}

Task<> QueueAdaptiveDownloader::FlushQueueBuffer(QueueRunner& runner, int queueIndex) {
    if (runner.Buffered(queueIndex) == 0) co_return;
    ++_stats.QueueBatchWrites[queueIndex];
    Log("💾 队列{0} 批量写入: {1}个文件", queueIndex, runner.Buffered(queueIndex));
    co_await runner.Write(runner.TakeBuffer(queueIndex), LogFailedWrite);
}

Task<> QueueAdaptiveDownloader::FlushAllQueueBuffers(QueueRunner& runner) {
    for (int queue = 0; queue < runner.Queues().QueueCount(); ++queue) co_await FlushQueueBuffer(runner, queue);
    co_await runner.WhenWritten();
}

Task<> QueueAdaptiveDownloader::AdaptiveMemoryMonitor() {
    while (_stats.DownloadedFiles + _stats.FailedFiles < _stats.TotalFiles) {
        co_await engine::Delay(memoryCheckInterval);
        CheckMemory();
    }
}

void QueueAdaptiveDownloader::CheckMemory() {
    const int64_t available = GetAvailableMemory();
    const int64_t used = engine::Heap::BytesInUse();
    _stats.MinAvailableMemory = std::min(_stats.MinAvailableMemory, available);
    _stats.PeakMemory = std::max(_stats.PeakMemory, used);
    _stats.MemoryHistory.push_back(available);
    Log("💾 内存监控: 可用={0}MB, 已用={1}MB, 当前缓冲={2}", available / kMegabyte, used / kMegabyte,
        currentBufferSize);

    if (available < kLowMemory) {
        LogWarning("⚠️ 内存不足！缩小缓冲区并触发GC");
        currentBufferSize = std::max(minBufferSize, currentBufferSize - kBufferStep);
        AdjustBufferSizes();
        engine::Heap::Collect();
        ++_stats.GCTriggers;
    } else if (available > kAmpleMemory && currentBufferSize < maxBufferSize) {
        Log("✅ 内存充足，增大缓冲区");
        currentBufferSize = std::min(maxBufferSize, currentBufferSize + kBufferStep);
        AdjustBufferSizes();
    }
}

void QueueAdaptiveDownloader::AdjustBufferSizes() {
    ++_stats.MemoryAdjustments;
    _stats.BufferSizeHistory.push_back(currentBufferSize);
    Log("🔧 调整缓冲区大小: {0}文件/队列 (第{1}次调整)", currentBufferSize, _stats.MemoryAdjustments);
}

void QueueAdaptiveDownloader::PrintStats() const {
    LogSummary("队列自适应下载器", _stats);
    Log("\n💾 内存统计:");
    Log("   初始可用: {0}MB", _stats.InitialMemory / kMegabyte);
    Log("   最低可用: {0}MB", _stats.MinAvailableMemory / kMegabyte);
    Log("   峰值占用: {0}MB", _stats.PeakMemory / kMegabyte);
    Log("   内存调整: {0}次", _stats.MemoryAdjustments);
    Log("   GC触发: {0}次", _stats.GCTriggers);
    Log("\n🔧 自适应历史:");
    const std::span sizes(_stats.BufferSizeHistory);
    Log("   缓冲区变化: {0}", base::Join(sizes.first(std::min(sizes.size(), kPrintedSizes)), " → "));
}

}  // namespace lumbra::PatchDownloader
