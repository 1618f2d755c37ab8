#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "patch/log.h"
#include "patch_lab/strategies/batch_runner.h"

namespace lumbra::PatchDownloader {

/// Byte counts are manifest lengths.
struct BatchRunStats : TransferStats {
    int TotalBatches = 0;
};

/// Of a run that finishes each batch before it begins the next.
struct SequentialRunStats : BatchRunStats {
    int CompletedBatches = 0;
};

/// What strategies A, B and C share. Each has an entry routine that fetches a list into memory batch by batch, and
/// writes each batch as a whole. Nothing is resumed: a file that is already there is fetched again.
///
/// A run reports once, after its last write, and succeeds only if every file was fetched and written. Destroying the
/// component ends it without a report. One run at a time, on the main thread.
class BatchStrategy : public engine::Component {
protected:
    static void LogTotals(const TransferStats& stats);
    static void LogBatchStart(const FileBatch& batch, const BatchRunStats& stats);
    /// The first lines of the final statistics.
    static void LogSummary(const BatchRunStats& stats, int successFiles);

    template <class Batch>
    static void LogBatches(std::string_view heading, const std::vector<Batch>& batches) {
        constexpr size_t kListed = 5;
        Log(heading);
        for (const FileBatch& batch : std::span(batches).first(std::min(batches.size(), kListed))) {
            Log("   批次 {0}: {1} 个文件, {2}MB", batch.Number(), batch.Resources.size(), batch.TotalBytes / kMegabyte);
        }
        if (batches.size() > kListed) Log("   ... (共 {0} 批)", batches.size());
    }

    /// Counts a written batch, gives its memory back, reports the progress and pauses.
    static Task<> CompleteBatch(FileBatch& batch, SequentialRunStats& stats, Callback<void(float)> onProgress);
    /// Ends a run, logs the heading and the summary, and gives whether the run succeeded.
    static bool CompleteRun(BatchRunner& runner, SequentialRunStats& stats, std::string_view heading);
};

}  // namespace lumbra::PatchDownloader
