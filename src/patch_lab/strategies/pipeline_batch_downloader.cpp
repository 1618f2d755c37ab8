#include "patch_lab/strategies/pipeline_batch_downloader.h"

#include "base/exception.h"
#include "base/reflection/type_builder.h"
#include "engine/async/waits.h"
#include "engine/platform/device.h"

namespace lumbra::PatchDownloader {
namespace {

constexpr double kPollSeconds = 0.2;
constexpr int kBatchesPerCollection = 10;

}  // namespace

void PipelineBatchDownloader::Reflect(base::TypeBuilder<PipelineBatchDownloader>& type) {
    type.Base<Component>()
        .Field<&PipelineBatchDownloader::batchSize>("batchSize")
        .Field<&PipelineBatchDownloader::maxBatchMemoryMB>("maxBatchMemoryMB")
        .Field<&PipelineBatchDownloader::maxPipelineDepth>("maxPipelineDepth");
}

Task<> PipelineBatchDownloader::PipelineDownloadResources(ResourceList allResources,
                                                          Handle<DownloadService> downloadService,
                                                          std::string outputDir, CrossPlatformSemaphore semaphore,
                                                          std::string platform, Callback<void(float)> onProgress,
                                                          OnComplete onComplete) {
    return RunOn(*this,
                 Run({allResources, downloadService, std::move(outputDir), std::move(semaphore), std::move(platform)},
                     std::move(onProgress), std::move(onComplete)));
}

void PipelineBatchDownloader::Stop() {
    _shouldStop = true;
    Log("⏹️ 停止流水线...");
}

auto PipelineBatchDownloader::CreateBatches(const ResourceList& resources) const -> std::vector<DownloadBatch> {
    return Cut<DownloadBatch>(resources, 1, batchSize, [this] { return maxBatchMemoryMB * kMegabyte; });
}

Task<> PipelineBatchDownloader::Run(StrategyJob job, Callback<void(float)> onProgress, OnComplete onComplete) {
    if (maxPipelineDepth < 1) throw base::OutOfRangeError("A pipeline needs room for a batch.");
    _stats = {};
    _shouldStop = false;
    Pipelines run{.runner = {job, _stats}};
    Log("📦 [方案C] 流水线批量下载开始");
    LogTotals(_stats);
    Log("🔄 流水线深度: {0} 批并行", maxPipelineDepth);
    for (DownloadBatch& batch : CreateBatches(job.resources)) run.downloadQueue.push_back(std::move(batch));
    _stats.TotalBatches = static_cast<int>(run.downloadQueue.size());
    Log("📦 分批完成: {0} 批已进入下载队列", _stats.TotalBatches);

    run.downloading = run.routines.Start(DownloadPipeline(run));
    run.writing = run.routines.Start(WritePipeline(run));
    while (run.downloading.IsRunning() || run.writing.IsRunning()) {
        co_await engine::Delay(kPollSeconds);
        onProgress(static_cast<float>(_stats.WrittenBatches) / static_cast<float>(_stats.TotalBatches));
        _stats.MaxQueueDepth = std::max(_stats.MaxQueueDepth, static_cast<int>(run.writeQueue.size()));
    }

    const bool success = Finish(run);
    PrintStats();
    onComplete(success, _stats);
}

Task<> PipelineBatchDownloader::DownloadPipeline(Pipelines& run) {
    Log("🔽 [下载流水线] 启动");
    while (!_shouldStop && !run.downloadQueue.empty()) {
        if (std::ssize(run.writeQueue) >= maxPipelineDepth) {
            co_await engine::Delay(kPollSeconds);
            continue;
        }
        co_await Download(run.runner, run.downloadQueue.front());
        run.writeQueue.push_back(std::move(run.downloadQueue.front()));
        run.downloadQueue.pop_front();
    }
    Log("🔽 [下载流水线] 结束");
}

Task<> PipelineBatchDownloader::WritePipeline(Pipelines& run) {
    Log("💾 [写入流水线] 启动");
    while (!_shouldStop && (run.downloading.IsRunning() || !run.writeQueue.empty())) {
        if (run.writeQueue.empty()) {
            co_await engine::Delay(kPollSeconds);
            continue;
        }
        DownloadBatch batch = std::move(run.writeQueue.front());
        run.writeQueue.pop_front();
        co_await Write(run.runner, std::move(batch));
    }
    Log("💾 [写入流水线] 结束");
}

Task<> PipelineBatchDownloader::Download(const BatchRunner& runner, DownloadBatch& batch) {
    Log("📥 [下载流水线] 处理批次 {0}: {1} 个文件", batch.Number(), batch.Resources.size());
    batch.DownloadStartTime = FrameTime();
    co_await runner.DownloadBatchToMemory(batch);
    batch.DownloadEndTime = FrameTime();
    ++_stats.DownloadedBatches;
    _stats.TotalDownloadTime += batch.DownloadDuration();
    _stats.DownloadedFiles += batch.SuccessCount;
    _stats.DownloadedBytes = AddLength(_stats.DownloadedBytes, batch.DownloadedBytes());
    Log("✅ [下载流水线] 批次 {0} 下载完成 ({1:F1}秒)", batch.Number(), batch.DownloadDuration());
}

Task<> PipelineBatchDownloader::Write(BatchRunner& runner, DownloadBatch batch) {
    const int bodies = static_cast<int>(batch.DownloadedData.size());
    Log("💾 [写入流水线] 处理批次 {0}: {1} 个文件", batch.Number(), bodies);
    batch.WriteStartTime = FrameTime();
    const int failed = co_await runner.WriteBatchToDisk(batch);
    if (failed > 0) LogWarning("⚠️ 批次 {0} 写入失败: {1} 个文件", batch.Number(), failed);
    batch.WriteEndTime = FrameTime();
    _stats.TotalWriteTime += batch.WriteDuration();
    ++_stats.WrittenBatches;
    _stats.WrittenFiles += bodies - failed;
    _stats.FailedFiles += batch.FailedCount;
    Log("✅ [写入流水线] 批次 {0} 写入完成 ({1:F1}秒)", batch.Number(), batch.WriteDuration());
    if (_stats.WrittenBatches % kBatchesPerCollection == 0) engine::Heap::Collect();
}

bool PipelineBatchDownloader::Finish(Pipelines& run) {
    for (std::deque<DownloadBatch>* queue : {&run.downloadQueue, &run.writeQueue}) {
        for (const DownloadBatch& dropped : *queue) _stats.FailedFiles += static_cast<int>(dropped.Resources.size());
        queue->clear();
    }
    return run.runner.Finish();
}

void PipelineBatchDownloader::PrintStats() const {
    Log("✅ [方案C] 流水线批量下载完成！");
    LogSummary(_stats, _stats.WrittenFiles);
    Log("🔄 流水线效率:");
    Log("   下载时间: {0:F1}秒 ({1:F2}MB/s)", _stats.TotalDownloadTime, _stats.DownloadSpeedMBps());
    Log("   写入时间: {0:F1}秒 ({1:F2}MB/s)", _stats.TotalWriteTime, _stats.WriteSpeedMBps());
    Log("   最大队列深度: {0}", _stats.MaxQueueDepth);
    Log("   并行效率: {0:F2}x", _stats.ParallelEfficiency());
}

}  // namespace lumbra::PatchDownloader
