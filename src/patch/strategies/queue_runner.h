#pragma once

#include <string>
#include <vector>

#include "engine/async/routine.h"
#include "patch/records/name_set.h"
#include "patch/records/resource_info.h"
#include "patch/strategies/transfer_stats.h"
#include "patch/transfer/cross_platform_semaphore.h"
#include "patch/transfer/download_service.h"

namespace lumbra::PatchDownloader {

/// What a batch strategy is given to fetch, from where and to where.
struct StrategyJob {
    ResourceList resources;
    Handle<DownloadService> downloadService;
    std::string outputDir;
    CrossPlatformSemaphore semaphore;
    std::string platform;

    /// Under a permit, from the first URL that serves it soundly. An error goes to the console and gives no body.
    Task<std::optional<std::string>> FetchBody(const ResourceInfo& resource) const;
};

/// Bodies that wait in memory to be written together.
struct QueueBuffer {
    struct File {
        /// Points into the job's list.
        const ResourceInfo* resource;
        std::string body;
    };

    std::vector<File> Files;
    int64_t TotalBytes = 0;

    [[nodiscard]] int Count() const { return static_cast<int>(Files.size()); }
    void Clear() { *this = {}; }
};

/// One run of a queue strategy: the entries dealt by index, a buffer for each queue, and the routines that fill and
/// write the buffers. The strategy says when to write and what to log; the runner fetches, checks, writes and counts.
///
/// It lives in the strategy's entry routine. When that is stopped, so is all that was started here, and no late write
/// replaces a file. Main thread only.
class QueueRunner {
public:
    enum class Outcome { Skipped, Fetched, Failed };

    struct Step {
        Outcome outcome;
        const ResourceInfo& resource;
    };

    /// Fills in the totals and the start time of `stats`. Written names join `completedFiles`, and the names in it are
    /// skipped. Both must outlive the runner. Throws OutOfRangeError for a queue count below 1.
    QueueRunner(StrategyJob job, int queueCount, TransferStats& stats, NameSet& completedFiles);
    ~QueueRunner();

    [[nodiscard]] const ResourceQueues& Queues() const { return _queues; }

    /// Deals with the queue's next entry, of which there must be one. A skipped entry counts as written, a fetched one
    /// as downloaded, and its body joins the queue's buffer; any other counts as failed.
    Task<Step> FetchNext(int queue);

    [[nodiscard]] int Buffered(int queue) const { return _buffers[queue].Count(); }
    /// Leaves the queue's buffer empty.
    [[nodiscard]] QueueBuffer TakeBuffer(int queue);
    /// Writes the files side by side and gives the count written. `onError` gets a path and a message.
    Task<int> Write(QueueBuffer batch, Callback<void(const std::string&, const std::string&)> onError);

    /// Starts a routine that fetches. The download phase lasts until all of them have ended.
    void StartWorker(Task<> task);
    [[nodiscard]] bool IsFetching() const { return _workers > 0; }
    /// Starts a routine that writes.
    void StartWriter(Task<> task);
    [[nodiscard]] bool IsWriting() const { return _writers > 0; }
    Task<> WhenWritten();
    /// Starts a routine that nobody waits for, such as a monitor.
    engine::Routine Start(Task<> task) { return _routines.Start(std::move(task)); }

    /// Sets the end time, and counts every entry that was neither written nor skipped as failed. True when none was.
    bool Finish();
    /// Those entries, in list order, once `Finish` has run.
    [[nodiscard]] const std::vector<ResourceInfo>& FailedResources() const { return _failedResources; }

private:
    Task<> Counted(Task<> task, int& running);
    void MarkInPlace(const ResourceInfo& resource);

    StrategyJob _job;
    ResourceQueues _queues;
    TransferStats& _stats;
    NameSet& _completedFiles;
    std::vector<QueueBuffer> _buffers;
    std::vector<bool> _isInPlace;
    std::vector<ResourceInfo> _failedResources;
    WriteGate _gate;
    int _workers = 0;
    int _writers = 0;
    std::vector<engine::Routine> _writes;
    engine::RoutineHost _routines;
};

}  // namespace lumbra::PatchDownloader
