#include "installers/cdn/queue_plan.h"

#include <algorithm>

#include "framework/log/zorv_debug.h"

namespace lumbra {
namespace {

void Log(std::string_view format, const auto&... args) { ZORVDebug::Log("[AssetsUpdator] " + Format(format, args...)); }

}  // namespace

QueuePlan::QueuePlan(int maxQueues)
    : downloadQueues(std::max(maxQueues, 1)),
      queueProgress(downloadQueues.size()),
      queueTotalFiles(downloadQueues.size()) {}

void QueuePlan::Distribute(const base::OrderedMap<std::string, PatchEntry>& needed,
                           const std::map<std::string, std::string>& already) {
    Log("DistributeAssetsToQueues started");
    const size_t queueCount = downloadQueues.size();
    *this = QueuePlan(static_cast<int>(queueCount));
    Log("needDownAssets total count: {0}", needed.size());
    Log("already downloaded count: {0}", already.size());

    std::vector<Queue::value_type> files;
    for (const auto& [name, entry] : needed) {
        Log("Asset {0}: already={1}", name, already.contains(name));
        if (already.contains(name)) {
            Log("Skipped {0} - already downloaded", name);
        } else {
            files.emplace_back(name, entry);
            Log("Added {0} to download queue (size: {1})", name, entry.length);
        }
    }
    Log("Assets to download count: {0}", files.size());

    std::ranges::stable_sort(files, std::greater(), [](const auto& file) { return file.second.length; });
    for (size_t i = 0; i < files.size(); ++i) {
        downloadQueues[i % queueCount].push_back(std::move(files[i]));
        ++queueTotalFiles[i % queueCount];
    }
    Log("Distributed {0} assets across {1} queues", files.size(), queueCount);
    for (size_t i = 0; i < queueCount; ++i) {
        Log("Queue {0}: {1} files, total expected: {2}", i, downloadQueues[i].size(), queueTotalFiles[i]);
    }
}

}  // namespace lumbra
