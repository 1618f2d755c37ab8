#include "patch_lab/strategies/adaptive_batch_downloader.h"

#include "base/reflection/type_builder.h"
#include "engine/async/waits.h"
#include "engine/platform/device.h"

namespace lumbra::PatchDownloader {
namespace {

constexpr double kCollectionSeconds = 1;

}  // namespace

void AdaptiveBatchDownloader::Reflect(base::TypeBuilder<AdaptiveBatchDownloader>& type) {
    type.Base<Component>()
        .Field<&AdaptiveBatchDownloader::maxBatchMemoryMB>("maxBatchMemoryMB")
        .Field<&AdaptiveBatchDownloader::minFilesPerBatch>("minFilesPerBatch")
        .Field<&AdaptiveBatchDownloader::maxFilesPerBatch>("maxFilesPerBatch")
        .Field<&AdaptiveBatchDownloader::memoryCheckInterval>("memoryCheckInterval");
}

Task<> AdaptiveBatchDownloader::AdaptiveBatchDownloadResources(ResourceList allResources,
                                                               Handle<DownloadService> downloadService,
                                                               std::string outputDir, CrossPlatformSemaphore semaphore,
                                                               std::string platform, Callback<void(float)> onProgress,
                                                               OnComplete onComplete) {
    return RunOn(*this,
                 Run({allResources, downloadService, std::move(outputDir), std::move(semaphore), std::move(platform)},
                     std::move(onProgress), std::move(onComplete)));
}

int64_t AdaptiveBatchDownloader::GetAvailableMemory() {
    const auto warn = [](const std::string& message) { LogWarning("⚠️ 无法获取Android内存信息: {0}", message); };
    return QueryAvailableMemory(warn).value_or(kAssumedMemory);
}

int64_t AdaptiveBatchDownloader::CalculateBatchMemoryLimit(int64_t availableMemory) const {
    return std::min(availableMemory / 4, maxBatchMemoryMB * kMegabyte);
}

auto AdaptiveBatchDownloader::CreateAdaptiveBatches(const ResourceList& resources) const -> std::vector<DownloadBatch> {
    const auto byteLimit = [this, isFirst = true]() mutable {
        const int64_t available = GetAvailableMemory();
        const int64_t limit = CalculateBatchMemoryLimit(available);
        if (std::exchange(isFirst, false)) {
            Log("📊 内存分析: 可用 {0}MB，每批限制 {1}MB", available / kMegabyte, limit / kMegabyte);
        }
        return limit;
    };
    auto batches = Cut<DownloadBatch>(resources, minFilesPerBatch, maxFilesPerBatch, byteLimit);
    LogBatches("📊 自适应分批详情:", batches);
    return batches;
}

Task<> AdaptiveBatchDownloader::MonitorMemory() const {
    while (true) {
        co_await engine::Delay(memoryCheckInterval);
        const int64_t available = GetAvailableMemory();
        Log("💾 内存监控: 可用 {0}MB, 已用 {1}MB", available / kMegabyte, engine::Heap::BytesInUse() / kMegabyte);
        if (available >= kLowMemory) continue;
        LogWarning("⚠️ 内存不足警告！可用: {0}MB", available / kMegabyte);
        engine::Heap::Collect();
    }
}

Task<> AdaptiveBatchDownloader::Run(StrategyJob job, Callback<void(float)> onProgress, OnComplete onComplete) {
    _stats = {};
    BatchRunner runner(job, _stats);
    _stats.MinAvailableMemory = _stats.InitialAvailableMemory = GetAvailableMemory();
    Log("📦 [方案B] 自适应批量下载开始");
    LogTotals(_stats);
    Log("💾 初始可用内存: {0}MB", _stats.InitialAvailableMemory / kMegabyte);
    std::vector<DownloadBatch> batches = CreateAdaptiveBatches(job.resources);
    _stats.TotalBatches = static_cast<int>(batches.size());
    Log("📦 自适应分批: 共 {0} 个文件 → {1} 批", _stats.TotalFiles, _stats.TotalBatches);

    engine::RoutineHost monitor;
    monitor.Start(MonitorMemory());
    for (DownloadBatch& batch : batches) {
        co_await MakeRoomFor(batch);
        co_await Transfer(runner, batch);
        _stats.MaxBatchMemory = std::max(_stats.MaxBatchMemory, batch.AllocatedMemory);
        co_await CompleteBatch(batch, _stats, onProgress);
    }
    monitor.StopAll();

    const bool success = CompleteRun(runner, _stats, "✅ [方案B] 自适应批量下载完成！");
    LogMemoryStats();
    onComplete(success, _stats);
}

Task<> AdaptiveBatchDownloader::MakeRoomFor(const DownloadBatch& batch) {
    const int64_t available = GetAvailableMemory();
    _stats.MinAvailableMemory = std::min(_stats.MinAvailableMemory, available);
    LogBatchStart(batch, _stats);
    Log("   当前可用内存: {0}MB", available / kMegabyte);
    if (available / 2 >= batch.TotalBytes) co_return;

    LogWarning("⚠️ 内存不足，触发GC...");
    engine::Heap::Collect();
    co_await engine::Delay(kCollectionSeconds);
    ++_stats.MemoryAdjustmentCount;
}

Task<> AdaptiveBatchDownloader::Transfer(BatchRunner& runner, DownloadBatch& batch) {
    Log("📥 开始并发下载 {0} 个文件到内存...", batch.Resources.size());
    const int64_t usedBefore = engine::Heap::BytesInUse();
    co_await runner.DownloadBatchToMemory(batch);
    batch.AllocatedMemory = engine::Heap::BytesInUse() - usedBefore;
    const auto bodies = std::ssize(batch.DownloadedData);
    Log("✅ 批次下载完成: {0}/{1} 个文件", bodies, batch.Resources.size());
    Log("💾 实际内存占用: {0}MB", batch.AllocatedMemory / kMegabyte);

    Log("💾 开始批量写入 {0} 个文件...", bodies);
    const int failed = co_await runner.WriteBatchToDisk(batch);
    Log("✅ 批量写入完成: 成功 {0}, 失败 {1}", bodies - failed, failed);
}

void AdaptiveBatchDownloader::LogMemoryStats() const {
    Log("💾 内存统计:");
    Log("   初始可用: {0}MB", _stats.InitialAvailableMemory / kMegabyte);
    Log("   最低可用: {0}MB", _stats.MinAvailableMemory / kMegabyte);
    Log("   最大批次: {0}MB", _stats.MaxBatchMemory / kMegabyte);
    Log("   内存调整次数: {0}", _stats.MemoryAdjustmentCount);
}

}  // namespace lumbra::PatchDownloader
