#include "patch_lab/strategies/hybrid_batch_downloader.h"

#include <algorithm>

#include "base/reflection/type_builder.h"
#include "base/scope_guard.h"
#include "engine/async/waits.h"
#include "engine/platform/device.h"
#include "patch/log.h"
#include "patch_lab/strategies/batch_runner.h"

namespace lumbra::PatchDownloader {
namespace {

constexpr int64_t kTypicalFileBytes = kMegabyte / 2;
constexpr double kIdleSeconds = 0.1;
constexpr double kDrainSeconds = 0.5;

}  // namespace

float HybridBatchDownloader::HybridStats::BatchWriteEfficiency() const {
    return BatchWriteCount > 0 ? static_cast<float>(WrittenFiles) / static_cast<float>(BatchWriteCount) : 0;
}

void HybridBatchDownloader::Reflect(base::TypeBuilder<HybridBatchDownloader>& type) {
    using Self = HybridBatchDownloader;
    type.Base<Component>()
        .Field<&Self::maxQueues>("maxQueues")
        .Field<&Self::queueBufferSize>("queueBufferSize")
        .Field<&Self::minBatchSize>("minBatchSize")
        .Field<&Self::maxBatchSize>("maxBatchSize")
        .Field<&Self::targetBatchMemoryMB>("targetBatchMemoryMB")
        .Field<&Self::enableAdaptive>("enableAdaptive")
        .Field<&Self::memoryCheckInterval>("memoryCheckInterval")
        .Field<&Self::enablePipeline>("enablePipeline")
        .Field<&Self::maxWriteQueueDepth>("maxWriteQueueDepth");
}

Task<> HybridBatchDownloader::HybridBatchDownloadResources(ResourceList allResources,
                                                           Handle<DownloadService> downloadService,
                                                           std::string outputDir, CrossPlatformSemaphore semaphore,
                                                           std::string platform, Callback<void(float)> onProgress,
                                                           OnComplete onComplete) {
    return RunOn(*this,
                 Run({allResources, downloadService, std::move(outputDir), std::move(semaphore), std::move(platform)},
                     std::move(onProgress), std::move(onComplete)));
}

Task<> HybridBatchDownloader::Run(StrategyJob job, Callback<void(float)> onProgress, OnComplete onComplete) {
    _stats = {};
    // Bodies that still wait when the run is stopped must not reach the next one.
    const base::ScopeGuard dropBatches([this] { _writeQueue.clear(); });
    QueueRunner runner(std::move(job), maxQueues, _stats, completedFiles);
    InitializeHybrid(runner);
    Log("🚀 [极端融合] 混合批量下载开始");
    Log("📊 配置: 队列={0}, 缓冲={1}, 自适应={2}, 流水线={3}", maxQueues, queueBufferSize, enableAdaptive,
        enablePipeline);
    LogTotals(_stats);
    StartRoutines(runner);

    while (_workersLeft > 0) {
        co_await engine::Delay(kPollSeconds);
        onProgress(_stats.FractionOf(_stats.WrittenFiles));
    }
    if (enablePipeline) {
        Log("⏳ 等待流水线清空... 剩余批次: {0}", _writeQueue.size());
        while (runner.IsWriting()) co_await engine::Delay(kDrainSeconds);
    }
    co_await FlushAllQueueBuffers(runner);

    const bool success = Finish(runner);
    PrintFinalStats();
    onComplete(success, _stats);
}

void HybridBatchDownloader::InitializeHybrid(const QueueRunner& runner) {
    _stats.InitialMemory = engine::Heap::BytesInUse();
    _stats.QueueCompletions = std::vector<int>(maxQueues);
    _workersLeft = runner.Queues().UsedQueues();
    _bufferSize = queueBufferSize;
    if (enableAdaptive) AdjustBufferSizes();
}

void HybridBatchDownloader::AdjustBufferSizes() {
    const int64_t available = GetAvailableMemory();
    const int64_t fitting = targetBatchMemoryMB * kMegabyte / (std::ssize(_stats.QueueCompletions) * kTypicalFileBytes);
    _bufferSize = static_cast<int>(std::clamp<int64_t>(fitting, minBatchSize, std::max(minBatchSize, maxBatchSize)));
    ++_stats.MemoryAdjustments;
    Log("📊 自适应调整缓冲区: {0}文件/队列 (可用内存: {1}MB)", _bufferSize, available / kMegabyte);
}

void HybridBatchDownloader::StartRoutines(QueueRunner& runner) {
    if (enablePipeline) runner.StartWriter(WritePipeline(runner));
    if (enableAdaptive) runner.Start(MemoryMonitor());
    Log("📋 资源分配: {0}个队列，每队列约{1}个文件", maxQueues, _stats.TotalFiles / maxQueues);
    const int workers = runner.Queues().UsedQueues();
    Log("📦 启动 {0} 个队列处理协程（混合架构）", workers);
    for (int queue = 0; queue < workers; ++queue) runner.Start(ProcessQueueWithHybrid(runner, queue));
}

Task<> HybridBatchDownloader::ProcessQueueWithHybrid(QueueRunner& runner, int queueIndex) {
    using enum QueueRunner::Outcome;
    const base::ScopeGuard leave([this] { --_workersLeft; });
    Log("🔄 队列 {0} 开始处理 {1} 个文件（混合模式）", queueIndex, runner.Queues().TotalFiles(queueIndex));
    while (runner.Queues().HasNext(queueIndex)) {
        while (std::ssize(_writeQueue) > std::max(maxWriteQueueDepth, 0)) co_await engine::Delay(kPollSeconds);
        const QueueRunner::Step step = co_await runner.FetchNext(queueIndex);
        if (step.outcome == Skipped) {
            Log("⏭️ 跳过已下载: {0}", step.resource.name);
        } else if (step.outcome == Failed) {
            LogWarning("⚠️ 队列{0} 下载失败: {1}", queueIndex, step.resource.name);
        } else {
            HandOverIfFull(runner, queueIndex);
            ++_stats.QueueCompletions[queueIndex];
        }
    }
    Log("✅ 队列 {0} 处理完成", queueIndex);
}

void HybridBatchDownloader::HandOverIfFull(QueueRunner& runner, int queueIndex) {
    if (runner.Buffered(queueIndex) < _bufferSize) return;
    if (enablePipeline) return EnqueueWriteBatch(runner, queueIndex);
    runner.StartWriter(FlushQueueBuffer(runner, queueIndex));
}

void HybridBatchDownloader::EnqueueWriteBatch(QueueRunner& runner, int queueIndex) {
    const QueueBuffer& batch = _writeQueue.emplace_back(runner.TakeBuffer(queueIndex));
    ++_stats.TotalBatches;
    Log("📤 队列{0} 放入写入队列: {1}个文件, {2}MB", queueIndex, batch.Count(), batch.TotalBytes / kMegabyte);
}

Task<> HybridBatchDownloader::WritePipeline(QueueRunner& runner) {
    Log("💾 [流水线] 写入流水线启动");
    while (_workersLeft > 0 || !_writeQueue.empty()) {
        if (_writeQueue.empty()) {
            co_await engine::Delay(kIdleSeconds);
            continue;
        }
        Task<> write = WriteBatchAsync(runner, std::move(_writeQueue.front()));
        _writeQueue.pop_front();
        co_await write;
        ++_stats.WrittenBatches;
    }
    Log("💾 [流水线] 写入流水线结束");
}

Task<> HybridBatchDownloader::WriteBatchAsync(QueueRunner& runner, QueueBuffer batch) {
    const int files = batch.Count();
    const int written = co_await runner.Write(std::move(batch), LogFailedWriteTo);
    ++_stats.BatchWriteCount;
    Log("💾 批量写入完成: {0}/{1}", written, files);
}

Task<> HybridBatchDownloader::FlushQueueBuffer(QueueRunner& runner, int queueIndex) {
    if (runner.Buffered(queueIndex) > 0) co_await WriteBatchAsync(runner, runner.TakeBuffer(queueIndex));
}

Task<> HybridBatchDownloader::FlushAllQueueBuffers(QueueRunner& runner) {
    Log("🔄 刷新所有队列缓冲区...");
    for (int queue = 0; queue < runner.Queues().QueueCount(); ++queue) co_await FlushQueueBuffer(runner, queue);
    co_await runner.WhenWritten();
}

Task<> HybridBatchDownloader::MemoryMonitor() {
    while (_workersLeft > 0) {
        co_await engine::Delay(memoryCheckInterval);
        _stats.PeakMemory = std::max(_stats.PeakMemory, engine::Heap::BytesInUse());
        const int64_t available = GetAvailableMemory();
        if (available >= kLowMemory) continue;
        LogWarning("⚠️ 内存不足: {0}MB，调整缓冲区...", available / kMegabyte);
        AdjustBufferSizes();
        engine::Heap::Collect();
    }
}

int64_t HybridBatchDownloader::GetAvailableMemory() { return QueryAvailableMemory().value_or(kAssumedMemory); }

void HybridBatchDownloader::PrintFinalStats() const {
    LogSummary("极端融合", _stats);
    Log("\n💾 批量效率:");
    Log("   批量写入次数: {0}", _stats.BatchWriteCount);
    Log("   平均文件/批: {0:F1}", _stats.BatchWriteEfficiency());
    Log("   磁盘I/O减少: {0:F1}%", _stats.IoReduction(_stats.BatchWriteCount));
    Log("\n💾 内存统计:");
    Log("   初始内存: {0}MB", _stats.InitialMemory / kMegabyte);
    Log("   峰值内存: {0}MB", _stats.PeakMemory / kMegabyte);
    Log("   内存调整次数: {0}", _stats.MemoryAdjustments);
    Log("\n📊 队列统计:");
    for (size_t queue = 0; queue < _stats.QueueCompletions.size(); ++queue) {
        Log("   队列{0}: {1} 个文件", queue, _stats.QueueCompletions[queue]);
    }
}

}  // namespace lumbra::PatchDownloader
