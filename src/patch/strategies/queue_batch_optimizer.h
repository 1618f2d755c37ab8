#pragma once

#include <string>
#include <vector>

#include "patch/records/progress_data.h"
#include "patch/records/record_writer.h"
#include "patch/records/speed_meter.h"
#include "patch/strategies/queue_strategy.h"

namespace lumbra::PatchDownloader {

/// Queue+A: a queue's buffer is written as soon as it holds five files. It resumes from the downloader's progress file
/// and saves to it.
class QueueBatchOptimizer : public QueueStrategy {
public:
    using ProgressData = PatchDownloader::ProgressData;

    struct QueueBatchStats : TransferStats {
        std::vector<int> QueueCompleted = std::vector<int>(10);
        std::vector<int> QueueFailed = std::vector<int>(10);
        std::vector<int> QueueBatchWrites = std::vector<int>(10);
        int TotalBatchWrites = 0;
        float AverageFilesPerBatch = 0;
        float CurrentSpeedMBps = 0;
        int64_t LastBytesDownloaded = 0;
        float LastSpeedCheckTime = 0;
    };

    int queueBufferSize = 5;
    int saveProgressInterval = 10;

    /// Both progress callbacks run every 0.2 s; the fraction is of downloaded files. Without a `progressFilePath` it
    /// ends at once and calls nothing.
    Task<> QueueBatchDownload(ResourceList allResources, Handle<DownloadService> downloadService, std::string outputDir,
                              CrossPlatformSemaphore semaphore, std::string platform, Callback<void(float)> onProgress,
                              Callback<void(bool, const QueueBatchStats&)> onComplete,
                              Callback<void(const QueueBatchStats&)> onProgressDetailed, int targetVersion,
                              std::string progressFilePath);

    [[nodiscard]] const QueueBatchStats& GetStats() const { return _stats; }

private:
    void InitializeQueues();
    Task<> LoadProgress(ResourceList resources, std::string outputDir);
    void StartQueues(QueueRunner& runner);
    Task<> ProcessQueueWithBatch(QueueRunner& runner, int queueIndex);
    Task<> FlushQueueBuffer(QueueRunner& runner, int queueIndex);
    Task<> FlushAllQueueBuffers(QueueRunner& runner);
    void SampleSpeed();
    void CalculateFinalStats();
    void SaveProgress();
    void DeleteProgress() const;
    void PrintStats() const;

    QueueBatchStats _stats;
    std::string _progressFilePath;
    std::string _currentPlatform;
    int _currentTargetVersion = 0;
    /// The names that the progress file brought into this run.
    NameSet _resumedFiles;
    SpeedMeter _speed{5, kPollSeconds};
    RecordWriter _progressWriter;
};

}  // namespace lumbra::PatchDownloader
