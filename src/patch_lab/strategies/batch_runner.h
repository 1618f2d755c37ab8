#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "patch/strategies/queue_runner.h"

namespace lumbra::PatchDownloader {

/// Files that are fetched into memory together and then written together.
struct FileBatch {
    int BatchIndex = 0;
    std::vector<ResourceInfo> Resources;
    /// Bodies by name. Of a name that is listed twice, the body that arrived last.
    base::OrderedMap<std::string, std::string> DownloadedData;
    /// As the manifest states it.
    int64_t TotalBytes = 0;
    int SuccessCount = 0;
    int FailedCount = 0;
    /// A name for each success, so with repeats.
    std::vector<std::string> FetchedNames;

    [[nodiscard]] int Number() const { return BatchIndex + 1; }
    /// The manifest lengths of the files that have a body.
    [[nodiscard]] int64_t DownloadedBytes() const;
};

/// Cuts the files into batches, in their order. A batch that has `minFiles` is closed before the file that would take
/// it past `maxFiles` or past the byte limit, which is asked anew for each batch. No batch is empty.
template <std::derived_from<FileBatch> Batch>
[[nodiscard]] std::vector<Batch> Cut(std::span<const ResourceInfo> files, int minFiles, int maxFiles,
                                     const Callback<int64_t()>& byteLimit) {
    std::vector<Batch> batches(files.empty() ? 0 : 1);
    int64_t limit = byteLimit();
    for (const ResourceInfo& file : files) {
        const auto count = std::ssize(batches.back().Resources);
        const bool isFull = count >= maxFiles || AddLength(batches.back().TotalBytes, file.length) > limit;
        if (isFull && count >= std::max(minFiles, 1)) {
            const int index = static_cast<int>(batches.size());
            batches.emplace_back().BatchIndex = index;
            limit = byteLimit();
        }
        batches.back().Resources.push_back(file);
        batches.back().TotalBytes = AddLength(batches.back().TotalBytes, file.length);
    }
    return batches;
}

/// Fetches and writes the batches of one run. The strategy says when, and keeps the counts.
///
/// It lives in the strategy's entry routine. Once that has ended, no late write replaces a file. Main thread only.
class BatchRunner {
public:
    /// Fills in the totals and the start time of `stats`, which must outlive the runner.
    BatchRunner(StrategyJob job, TransferStats& stats);
    BatchRunner(const BatchRunner&) = delete;
    ~BatchRunner() { _gate.Close(); }

    /// Starts all the fetches at once; the job's semaphore decides how many are in flight.
    Task<> DownloadBatchToMemory(FileBatch& batch) const;
    /// Writes the bodies side by side and gives the count of failed writes. Only the names stay in `DownloadedData`.
    Task<int> WriteBatchToDisk(FileBatch& batch);

    /// How many fetched entries could not be written.
    [[nodiscard]] int UnwrittenFiles() const { return _unwrittenFiles; }
    /// Sets the end time and counts those entries as failed. True when no file failed.
    bool Finish();

private:
    Task<> DownloadSingleToMemory(const ResourceInfo& resource, FileBatch& batch) const;

    StrategyJob _job;
    TransferStats& _stats;
    WriteGate _gate;
    int _unwrittenFiles = 0;
};

/// Runs `run` as a routine of the strategy, so that it ends, without a word, when the strategy is destroyed. It also
/// ends with the caller, who gets its error.
Task<> RunOn(engine::Component& strategy, Task<> run);

void LogFailedWriteTo(const std::string& path, const std::string& message);

}  // namespace lumbra::PatchDownloader
