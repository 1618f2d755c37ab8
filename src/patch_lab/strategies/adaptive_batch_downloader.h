#pragma once

#include "patch_lab/strategies/batch_strategy.h"

namespace lumbra::PatchDownloader {

/// Strategy B: the files in their order, in batches sized by the memory that the device has free.
class AdaptiveBatchDownloader : public BatchStrategy {
public:
    struct DownloadBatch : FileBatch {
        /// By how much the heap grew during the download; negative when it shrank.
        int64_t AllocatedMemory = 0;
    };

    struct AdaptiveStats : SequentialRunStats {
        int64_t InitialAvailableMemory = 0;
        int64_t MinAvailableMemory = 0;
        int64_t MaxBatchMemory = 0;
        /// The batches before which memory was short.
        int MemoryAdjustmentCount = 0;
    };

    using OnComplete = Callback<void(bool, const AdaptiveStats&)>;

    static void Reflect(base::TypeBuilder<AdaptiveBatchDownloader>& type);

    int64_t maxBatchMemoryMB = 250;
    /// It beats the byte limit.
    int minFilesPerBatch = 20;
    int maxFilesPerBatch = 100;
    float memoryCheckInterval = 5;

    /// `onProgress` runs after each batch, with the fraction of batches completed.
    Task<> AdaptiveBatchDownloadResources(ResourceList allResources, Handle<DownloadService> downloadService,
                                          std::string outputDir, CrossPlatformSemaphore semaphore, std::string platform,
                                          Callback<void(float)> onProgress, OnComplete onComplete);

    /// In bytes. Where Android cannot be asked it warns and gives 512 MiB.
    [[nodiscard]] static int64_t GetAvailableMemory();
    [[nodiscard]] int64_t CalculateBatchMemoryLimit(int64_t availableMemory) const;
    [[nodiscard]] std::vector<DownloadBatch> CreateAdaptiveBatches(const ResourceList& resources) const;
    /// Logs the memory until it is stopped.
    Task<> MonitorMemory() const;
    [[nodiscard]] const AdaptiveStats& GetStats() const { return _stats; }

private:
    Task<> Run(StrategyJob job, Callback<void(float)> onProgress, OnComplete onComplete);
    Task<> MakeRoomFor(const DownloadBatch& batch);
    static Task<> Transfer(BatchRunner& runner, DownloadBatch& batch);
    void LogMemoryStats() const;

    AdaptiveStats _stats;
};

}  // namespace lumbra::PatchDownloader
