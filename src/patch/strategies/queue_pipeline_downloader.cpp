#include "patch/strategies/queue_pipeline_downloader.h"

#include <algorithm>

#include "base/exception.h"
#include "base/scope_guard.h"
#include "engine/async/waits.h"
#include "patch/log.h"

namespace lumbra::PatchDownloader {
namespace {

constexpr double kIdleSeconds = 0.1;

bool AllQueuesCompleted(const QueueRunner& runner) { return !runner.IsFetching() && !runner.IsWriting(); }

}  // namespace

float QueuePipelineDownloader::QueuePipelineStats::ParallelEfficiency() const {
    const float elapsed = ElapsedTime();
    return elapsed > 0 ? (TotalDownloadTime + TotalWriteTime) / elapsed / static_cast<float>(maxQueues) : 0;
}

Task<> QueuePipelineDownloader::QueuePipelineDownload(ResourceList allResources,
                                                      Handle<DownloadService> downloadService, std::string outputDir,
                                                      CrossPlatformSemaphore semaphore, std::string platform,
                                                      Callback<void(float)> onProgress,
                                                      Callback<void(bool, const QueuePipelineStats&)> onComplete) {
    if (queueBufferSize < 1 || pipelineDepth < 1) throw base::OutOfRangeError("A pipeline needs room for a file.");
    _stats = {};
    QueueRunner runner({allResources, downloadService, outputDir, semaphore, platform}, maxQueues, _stats,
                       completedFiles);
    InitializePipelineQueues();
    // Bodies that still wait when the run is stopped must not stay in memory until the next.
    const base::ScopeGuard dropBatches([this] {
        for (QueuePipeline& pipeline : _queuePipelines) pipeline.WriteQueue.clear();
    });
    Log("🚀 [队列流水线下载器] 下载开始");
    Log("📊 配置: {0}队列 × 流水线深度{1} × {2}文件/批", maxQueues, pipelineDepth, queueBufferSize);
    LogTotals(_stats);
    LogDeal(_stats);

    for (int queue = 0; queue < maxQueues; ++queue) {
        runner.StartWorker(QueueDownloadPipeline(runner, queue));
        runner.StartWriter(QueueWritePipeline(runner, queue));
    }
    while (!AllQueuesCompleted(runner)) {
        co_await engine::Delay(kPollSeconds);
        onProgress(_stats.FractionOf(_stats.WrittenFiles));
        UpdateMaxPipelineDepth();
    }

    const bool success = Finish(runner);
    PrintStats();
    onComplete(success, _stats);
}

void QueuePipelineDownloader::InitializePipelineQueues() {
    completedFiles.Clear();
    _queuePipelines.resize(maxQueues);
    _stats.QueueDownloadedBatches = _stats.QueueWrittenBatches = std::vector<int>(maxQueues);
}

Task<> QueuePipelineDownloader::QueueDownloadPipeline(QueueRunner& runner, int queueIndex) {
    QueuePipeline& pipeline = _queuePipelines[queueIndex];
    pipeline.DownloadRunning = true;
    const base::ScopeGuard stop([&pipeline] { pipeline.DownloadRunning = false; });
    Log("📥 [队列{0}] 下载流水线启动", queueIndex);
    while (runner.Queues().HasNext(queueIndex)) {
        while (std::ssize(pipeline.WriteQueue) >= pipelineDepth) co_await engine::Delay(kIdleSeconds);
        co_await DownloadBatch(runner, queueIndex);
    }
    Log("📥 [队列{0}] 下载流水线结束", queueIndex);
}

Task<> QueuePipelineDownloader::DownloadBatch(QueueRunner& runner, int queueIndex) {
    const float start = FrameTime();
    while (runner.Buffered(queueIndex) < queueBufferSize && runner.Queues().HasNext(queueIndex)) {
        co_await runner.FetchNext(queueIndex);
    }
    const float seconds = FrameTime() - start;
    _stats.TotalDownloadTime += seconds;

    const int files = runner.Buffered(queueIndex);
    if (files == 0) co_return;
    const int batchIndex = _stats.QueueDownloadedBatches[queueIndex]++;
    ++_stats.TotalBatchDownloads;
    _queuePipelines[queueIndex].WriteQueue.push_back({batchIndex, runner.TakeBuffer(queueIndex)});
    Log("📥 [队列{0}] 批次{1}下载完成: {2}个文件 ({3:F1}秒)", queueIndex, batchIndex, files, seconds);
}

Task<> QueuePipelineDownloader::QueueWritePipeline(QueueRunner& runner, int queueIndex) {
    QueuePipeline& pipeline = _queuePipelines[queueIndex];
    Log("💾 [队列{0}] 写入流水线启动", queueIndex);
    while (pipeline.DownloadRunning || !pipeline.WriteQueue.empty()) {
        if (pipeline.WriteQueue.empty()) {
            co_await engine::Delay(kIdleSeconds);
            continue;
        }
        PipelineBatch batch = std::move(pipeline.WriteQueue.front());
        pipeline.WriteQueue.pop_front();
        co_await WriteBatch(runner, queueIndex, std::move(batch));
    }
    Log("💾 [队列{0}] 写入流水线结束", queueIndex);
}

Task<> QueuePipelineDownloader::WriteBatch(QueueRunner& runner, int queueIndex, PipelineBatch batch) {
    const float start = FrameTime();
    const int files = batch.buffer.Count();
    const int written = co_await runner.Write(std::move(batch.buffer), LogFailedWrite);
    const float seconds = FrameTime() - start;
    _stats.TotalWriteTime += seconds;
    ++_stats.QueueWrittenBatches[queueIndex];
    ++_stats.TotalBatchWrites;
    Log("💾 [队列{0}] 批次{1}写入完成: {2}/{3} ({4:F1}秒)", queueIndex, batch.BatchIndex, written, files, seconds);
}

void QueuePipelineDownloader::UpdateMaxPipelineDepth() {
    for (const QueuePipeline& pipeline : _queuePipelines) {
        const int depth = static_cast<int>(pipeline.WriteQueue.size());
        _stats.MaxPipelineDepthReached = std::max(_stats.MaxPipelineDepthReached, depth);
    }
}

void QueuePipelineDownloader::PrintStats() const {
    LogSummary("队列流水线下载器", _stats);
    Log("\n🚀 流水线效率:");
    Log("   总批次下载: {0}", _stats.TotalBatchDownloads);
    Log("   总批次写入: {0}", _stats.TotalBatchWrites);
    Log("   下载总时间: {0:F1}秒", _stats.TotalDownloadTime);
    Log("   写入总时间: {0:F1}秒", _stats.TotalWriteTime);
    Log("   并行效率: {0:F2}x (理论最大{1}x)", _stats.ParallelEfficiency(), maxQueues);
    Log("   最大流水线深度: {0}", _stats.MaxPipelineDepthReached);
    Log("\n📋 队列统计:");
    for (size_t queue = 0; queue < _queuePipelines.size(); ++queue) {
        Log("   队列{0}: 下载批次={1}, 写入批次={2}", queue, _stats.QueueDownloadedBatches[queue],
            _stats.QueueWrittenBatches[queue]);
    }
}

}  // namespace lumbra::PatchDownloader
