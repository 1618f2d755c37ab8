#pragma once

#include <limits>
#include <string>
#include <vector>

#include "patch/strategies/queue_strategy.h"

namespace lumbra::PatchDownloader {

/// Queue+B: the number of files at which a queue's buffer is written follows the device's free memory.
class QueueAdaptiveDownloader : public QueueStrategy {
public:
    struct QueueAdaptiveStats : TransferStats {
        /// In bytes: the first two are the device's free memory, the third is the process's heap.
        int64_t InitialMemory = 0;
        int64_t MinAvailableMemory = std::numeric_limits<int64_t>::max();
        int64_t PeakMemory = 0;
        /// The start of the run counts as one.
        int MemoryAdjustments = 0;
        int GCTriggers = 0;
        std::vector<int> QueueCompleted = std::vector<int>(10);
        std::vector<int> QueueBatchWrites = std::vector<int>(10);
        std::vector<int> BufferSizeHistory;
        std::vector<int64_t> MemoryHistory;
    };

    int minBufferSize = 5;
    int maxBufferSize = 100;
    float memoryCheckInterval = 5;
    /// A later run begins where the last one left it.
    int currentBufferSize = 20;

    /// `onProgress` runs every 0.2 s, with the fraction of files written.
    Task<> QueueAdaptiveDownload(ResourceList allResources, Handle<DownloadService> downloadService,
                                 std::string outputDir, CrossPlatformSemaphore semaphore, std::string platform,
                                 Callback<void(float)> onProgress,
                                 Callback<void(bool, const QueueAdaptiveStats&)> onComplete);

    [[nodiscard]] const QueueAdaptiveStats& GetStats() const { return _stats; }
    /// In bytes; 512 MiB where the device cannot be asked.
    [[nodiscard]] static int64_t GetAvailableMemory();

private:
    void InitializeAdaptiveQueues();
    Task<> ProcessQueueWithAdaptive(QueueRunner& runner, int queueIndex);
    Task<> FlushQueueBuffer(QueueRunner& runner, int queueIndex);
    Task<> FlushAllQueueBuffers(QueueRunner& runner);
    Task<> AdaptiveMemoryMonitor();
    void CheckMemory();
    void AdjustBufferSizes();
    void PrintStats() const;

    QueueAdaptiveStats _stats;
};

}  // namespace lumbra::PatchDownloader
