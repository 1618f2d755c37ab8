#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "patch/strategies/queue_runner.h"

namespace lumbra::PatchDownloader {

/// What the queue strategies share. Each has an entry routine that fetches a list through `maxQueues` queues into
/// memory and writes the bodies in batches.
///
/// A run cannot be cancelled, but it is a part of the routine that awaits it and ends with that. It reports once, after
/// its last write, and succeeds only if every file is in place. One run at a time, on the main thread.
class QueueStrategy : public engine::Component {
public:
    int maxQueues = 10;

    /// The entries that the last run could not fetch or write.
    [[nodiscard]] const std::vector<ResourceInfo>& FailedResources() const { return _failedResources; }

protected:
    static constexpr double kPollSeconds = 0.2;

    /// Ends the run, and gives whether it succeeded.
    bool Finish(QueueRunner& runner);

    static void LogTotals(const TransferStats& stats);
    void LogDeal(const TransferStats& stats) const;
    /// The first lines of the final statistics.
    static void LogSummary(std::string_view strategyName, const TransferStats& stats);
    static void LogFailedWrite(const std::string& path, const std::string& message);

    NameSet completedFiles;

private:
    std::vector<ResourceInfo> _failedResources;
};

}  // namespace lumbra::PatchDownloader
