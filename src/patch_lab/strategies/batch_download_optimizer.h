#pragma once

#include "patch_lab/strategies/batch_strategy.h"

namespace lumbra::PatchDownloader {

/// Strategy A: the files, smallest first, in batches capped by count and size. One batch is in memory at a time.
class BatchDownloadOptimizer : public BatchStrategy {
public:
    using DownloadBatch = FileBatch;
    using BatchStats = SequentialRunStats;
    using OnComplete = Callback<void(bool, const BatchStats&)>;

    static void Reflect(base::TypeBuilder<BatchDownloadOptimizer>& type);

    int batchSize = 50;
    /// A larger file is a batch of its own.
    int64_t maxBatchMemoryMB = 200;

    /// `onProgress` runs after each batch, with the fraction of batches completed.
    Task<> BatchDownloadResources(ResourceList allResources, Handle<DownloadService> downloadService,
                                  std::string outputDir, CrossPlatformSemaphore semaphore, std::string platform,
                                  Callback<void(float)> onProgress, OnComplete onComplete);

    [[nodiscard]] std::vector<DownloadBatch> CreateSmartBatches(const ResourceList& resources) const;
    [[nodiscard]] const BatchStats& GetStats() const { return _stats; }

private:
    Task<> Run(StrategyJob job, Callback<void(float)> onProgress, OnComplete onComplete);
    static Task<> Transfer(BatchRunner& runner, DownloadBatch& batch);

    BatchStats _stats;
};

}  // namespace lumbra::PatchDownloader
