#pragma once

#include <deque>

#include "patch_lab/strategies/batch_strategy.h"

namespace lumbra::PatchDownloader {

/// Strategy C: the files in their order, in capped batches, one of which is fetched while another is written.
class PipelineBatchDownloader : public BatchStrategy {
public:
    struct DownloadBatch : FileBatch {
        float DownloadStartTime = 0;
        float DownloadEndTime = 0;
        float WriteStartTime = 0;
        float WriteEndTime = 0;

        [[nodiscard]] float DownloadDuration() const { return DownloadEndTime - DownloadStartTime; }
        [[nodiscard]] float WriteDuration() const { return WriteEndTime - WriteStartTime; }
    };

    struct PipelineStats : BatchRunStats {
        int DownloadedBatches = 0;
        int WrittenBatches = 0;
        float TotalDownloadTime = 0;
        float TotalWriteTime = 0;
        /// The most batches that a poll saw waiting to be written.
        int MaxQueueDepth = 0;

        [[nodiscard]] float DownloadSpeedMBps() const { return MegabytesPerSecond(TotalDownloadTime); }
        [[nodiscard]] float WriteSpeedMBps() const { return MegabytesPerSecond(TotalWriteTime); }
        /// Above 1 when the two sides overlapped.
        [[nodiscard]] float ParallelEfficiency() const { return (TotalDownloadTime + TotalWriteTime) / ElapsedTime(); }
    };

    using OnComplete = Callback<void(bool, const PipelineStats&)>;

    static void Reflect(base::TypeBuilder<PipelineBatchDownloader>& type);

    int batchSize = 50;
    int64_t maxBatchMemoryMB = 200;
    /// No batch is begun while so many wait to be written.
    int maxPipelineDepth = 2;

    /// `onProgress` runs every 0.2 s, with the fraction of batches written. Throws OutOfRangeError for a depth below 1.
    Task<> PipelineDownloadResources(ResourceList allResources, Handle<DownloadService> downloadService,
                                     std::string outputDir, CrossPlatformSemaphore semaphore, std::string platform,
                                     Callback<void(float)> onProgress, OnComplete onComplete);
    /// Ends each pipeline after the batch it is working on. The files of the other batches count as failed.
    void Stop();

    [[nodiscard]] std::vector<DownloadBatch> CreateBatches(const ResourceList& resources) const;
    [[nodiscard]] const PipelineStats& GetStats() const { return _stats; }

protected:
    void OnDestroy() override { Stop(); }

private:
    /// What the two pipelines of a run share.
    struct Pipelines {
        BatchRunner runner;
        std::deque<DownloadBatch> downloadQueue;
        std::deque<DownloadBatch> writeQueue;
        engine::Routine downloading;
        engine::Routine writing;
        /// Last, so that the routines end before what they use.
        engine::RoutineHost routines;
    };

    Task<> Run(StrategyJob job, Callback<void(float)> onProgress, OnComplete onComplete);
    Task<> DownloadPipeline(Pipelines& run);
    Task<> WritePipeline(Pipelines& run);
    Task<> Download(const BatchRunner& runner, DownloadBatch& batch);
    Task<> Write(BatchRunner& runner, DownloadBatch batch);
    bool Finish(Pipelines& run);
    void PrintStats() const;

    bool _shouldStop = false;
    PipelineStats _stats;
};

}  // namespace lumbra::PatchDownloader
