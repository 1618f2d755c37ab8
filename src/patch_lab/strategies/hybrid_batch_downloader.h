#pragma once

#include <deque>
#include <vector>

#include "patch/strategies/queue_strategy.h"

namespace lumbra::PatchDownloader {

/// The hybrid strategy: a worker for each queue fills a buffer, and full buffers go to one write pipeline.
///
/// Names that this component has written, in any run, are skipped. Destroying it ends a run without a report.
class HybridBatchDownloader : public QueueStrategy {
public:
    using QueueBuffer = PatchDownloader::QueueBuffer;

    /// `DownloadedBytes` counts the bodies' lengths.
    struct HybridStats : TransferStats {
        /// These two count only the batches of the write pipeline.
        int TotalBatches = 0;
        int WrittenBatches = 0;
        int BatchWriteCount = 0;
        int64_t InitialMemory = 0;
        /// 0 when the monitor took no sample.
        int64_t PeakMemory = 0;
        int MemoryAdjustments = 0;
        std::vector<int> QueueCompletions = std::vector<int>(10);

        /// Files for each batch write.
        [[nodiscard]] float BatchWriteEfficiency() const;
    };

    using OnComplete = Callback<void(bool, const HybridStats&)>;

    static void Reflect(base::TypeBuilder<HybridBatchDownloader>& type);

    /// The files in a full buffer, unless `enableAdaptive` computes that from the next three.
    int queueBufferSize = 10;
    int minBatchSize = 5;
    int maxBatchSize = 20;
    int64_t targetBatchMemoryMB = 100;
    bool enableAdaptive = true;
    float memoryCheckInterval = 5;
    /// Without it, each full buffer is written by a routine of its own.
    bool enablePipeline = true;
    /// No worker begins a file while more batches wait to be written.
    int maxWriteQueueDepth = 3;

    /// `onProgress` runs every 0.2 s while files are fetched, with the fraction written, so it may never reach 1.
    /// Throws OutOfRangeError for `maxQueues` below 1.
    Task<> HybridBatchDownloadResources(ResourceList allResources, Handle<DownloadService> downloadService,
                                        std::string outputDir, CrossPlatformSemaphore semaphore, std::string platform,
                                        Callback<void(float)> onProgress, OnComplete onComplete);

    [[nodiscard]] const HybridStats& GetStats() const { return _stats; }

private:
    Task<> Run(StrategyJob job, Callback<void(float)> onProgress, OnComplete onComplete);
    void InitializeHybrid(const QueueRunner& runner);
    void AdjustBufferSizes();
    void StartRoutines(QueueRunner& runner);
    Task<> ProcessQueueWithHybrid(QueueRunner& runner, int queueIndex);
    void HandOverIfFull(QueueRunner& runner, int queueIndex);
    void EnqueueWriteBatch(QueueRunner& runner, int queueIndex);
    Task<> WritePipeline(QueueRunner& runner);
    Task<> WriteBatchAsync(QueueRunner& runner, QueueBuffer batch);
    Task<> FlushQueueBuffer(QueueRunner& runner, int queueIndex);
    Task<> FlushAllQueueBuffers(QueueRunner& runner);
    Task<> MemoryMonitor();
    [[nodiscard]] static int64_t GetAvailableMemory();
    void PrintFinalStats() const;

    HybridStats _stats;
    int _bufferSize = 0;
    /// Counted before they start, because the write pipeline and the monitor start first.
    int _workersLeft = 0;
    std::deque<QueueBuffer> _writeQueue;
};

}  // namespace lumbra::PatchDownloader
