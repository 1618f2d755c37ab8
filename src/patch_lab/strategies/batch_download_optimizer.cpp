#include "patch_lab/strategies/batch_download_optimizer.h"

#include "base/reflection/type_builder.h"

namespace lumbra::PatchDownloader {

void BatchDownloadOptimizer::Reflect(base::TypeBuilder<BatchDownloadOptimizer>& type) {
    type.Base<Component>()
        .Field<&BatchDownloadOptimizer::batchSize>("batchSize")
        .Field<&BatchDownloadOptimizer::maxBatchMemoryMB>("maxBatchMemoryMB");
}

Task<> BatchDownloadOptimizer::BatchDownloadResources(ResourceList allResources,
                                                      Handle<DownloadService> downloadService, std::string outputDir,
                                                      CrossPlatformSemaphore semaphore, std::string platform,
                                                      Callback<void(float)> onProgress, OnComplete onComplete) {
    return RunOn(*this,
                 Run({allResources, downloadService, std::move(outputDir), std::move(semaphore), std::move(platform)},
                     std::move(onProgress), std::move(onComplete)));
}

std::vector<FileBatch> BatchDownloadOptimizer::CreateSmartBatches(const ResourceList& resources) const {
    std::vector<ResourceInfo> sorted(resources.begin(), resources.end());
    std::ranges::stable_sort(sorted, {}, &ResourceInfo::length);
    auto batches = Cut<DownloadBatch>(sorted, 1, batchSize, [this] { return maxBatchMemoryMB * kMegabyte; });
    LogBatches("📊 分批详情:", batches);
    return batches;
}

Task<> BatchDownloadOptimizer::Run(StrategyJob job, Callback<void(float)> onProgress, OnComplete onComplete) {
    _stats = {};
    BatchRunner runner(job, _stats);
    Log("📦 [方案A] 批量下载开始");
    LogTotals(_stats);
    std::vector<DownloadBatch> batches = CreateSmartBatches(job.resources);
    _stats.TotalBatches = static_cast<int>(batches.size());
    Log("📦 分批策略: 共 {0} 个文件 → {1} 批", _stats.TotalFiles, _stats.TotalBatches);

    for (DownloadBatch& batch : batches) {
        LogBatchStart(batch, _stats);
        co_await Transfer(runner, batch);
        co_await CompleteBatch(batch, _stats, onProgress);
    }
    const bool success = CompleteRun(runner, _stats, "✅ [方案A] 批量下载完成！");
    onComplete(success, _stats);
}

Task<> BatchDownloadOptimizer::Transfer(BatchRunner& runner, DownloadBatch& batch) {
    Log("📥 开始并发下载 {0} 个文件到内存...", batch.Resources.size());
    co_await runner.DownloadBatchToMemory(batch);
    const auto bodies = std::ssize(batch.DownloadedData);
    Log("✅ 批次下载完成: {0}/{1} 个文件已在内存中", bodies, batch.Resources.size());

    Log("💾 开始批量写入 {0} 个文件到磁盘...", bodies);
    const int failed = co_await runner.WriteBatchToDisk(batch);
    Log("✅ 批量写入完成: 成功 {0}, 失败 {1}", bodies - failed, failed);
    if (failed > 0) LogWarning("⚠️ 有 {0} 个文件写入失败", failed);
}

}  // namespace lumbra::PatchDownloader
