#pragma once

#include <deque>
#include <string>
#include <vector>

#include "patch/strategies/queue_strategy.h"

namespace lumbra::PatchDownloader {

/// Queue+C: every queue has a routine that fetches batches and one that writes them, so the two overlap. A queue stops
/// fetching while `pipelineDepth` of its batches wait to be written.
class QueuePipelineDownloader : public QueueStrategy {
public:
    struct QueuePipelineStats : TransferStats {
        std::vector<int> QueueDownloadedBatches = std::vector<int>(10);
        std::vector<int> QueueWrittenBatches = std::vector<int>(10);
        int TotalBatchDownloads = 0;
        int TotalBatchWrites = 0;
        int MaxPipelineDepthReached = 0;
        /// In seconds, summed over the queues.
        float TotalDownloadTime = 0;
        float TotalWriteTime = 0;
        int maxQueues = 10;

        [[nodiscard]] float ParallelEfficiency() const;
    };

    int queueBufferSize = 5;
    int pipelineDepth = 2;

    /// `onProgress` runs every 0.2 s, with the fraction of files written. Throws OutOfRangeError for a setting below 1.
    Task<> QueuePipelineDownload(ResourceList allResources, Handle<DownloadService> downloadService,
                                 std::string outputDir, CrossPlatformSemaphore semaphore, std::string platform,
                                 Callback<void(float)> onProgress,
                                 Callback<void(bool, const QueuePipelineStats&)> onComplete);

    [[nodiscard]] const QueuePipelineStats& GetStats() const { return _stats; }

private:
    struct PipelineBatch {
        int BatchIndex;
        QueueBuffer buffer;
    };

    struct QueuePipeline {
        std::deque<PipelineBatch> WriteQueue;
        bool DownloadRunning = false;
    };

    void InitializePipelineQueues();
    Task<> QueueDownloadPipeline(QueueRunner& runner, int queueIndex);
    Task<> DownloadBatch(QueueRunner& runner, int queueIndex);
    Task<> QueueWritePipeline(QueueRunner& runner, int queueIndex);
    Task<> WriteBatch(QueueRunner& runner, int queueIndex, PipelineBatch batch);
    void UpdateMaxPipelineDepth();
    void PrintStats() const;

    QueuePipelineStats _stats;
    std::vector<QueuePipeline> _queuePipelines;
};

}  // namespace lumbra::PatchDownloader
