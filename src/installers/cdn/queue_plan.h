#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/ordered_map.h"
#include "installers/patch_files.h"

namespace lumbra {

/// The files of an update dealt into queues, largest first, so that each queue gets a like share.
struct QueuePlan {
    using Queue = std::deque<std::pair<std::string, PatchEntry>>;

    /// There is at least one queue.
    explicit QueuePlan(int maxQueues);

    /// Starts afresh, with those of `needed` that are not in `already`.
    void Distribute(const base::OrderedMap<std::string, PatchEntry>& needed,
                    const std::map<std::string, std::string>& already);

    std::vector<Queue> downloadQueues;
    std::vector<int> queueProgress;
    std::vector<int> queueTotalFiles;
};

}  // namespace lumbra
