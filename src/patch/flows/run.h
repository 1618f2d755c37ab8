#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "engine/async/future.h"
#include "patch/records/download_records.h"
#include "patch/records/resource_info.h"
#include "patch/transfer/cross_platform_semaphore.h"
#include "patch/transfer/write.h"

namespace lumbra::PatchDownloader {

inline constexpr int kMaxQueues = 10;

/// What to download and where to. An analysis or a run works from the copy that it took at its start.
struct DownloadJob {
    std::string platform = "StandaloneWindows64";
    int targetResv = 1;
    std::string outputDir;
    int maxConcurrent = 20;

    [[nodiscard]] std::string ProgressFilePath() const;
};

/// What an analysis has found.
struct UpdatePlan {
    DownloadJob job;
    int version = 0;
    /// The manifest's entries up to that version, and those of them that have to be fetched.
    ResourceList filteredResources;
    ResourceList needDownloadResources;
    /// See `DownloaderCore::epoch`.
    int64_t epoch = 0;
};

/// All that belongs to one download, so that nothing of it can reach into the next. Main thread only.
struct Run : std::enable_shared_from_this<Run> {
    Run(const DownloadJob& job, int64_t epoch)
        : job(job), epoch(epoch), semaphore(job.maxConcurrent, job.maxConcurrent) {}

    /// Aborts the requests in flight. From here on no worker counts a file or replaces one.
    void StopWorkers() {
        gate.Close();
        workers.StopAll();
        semaphore.Dispose();
    }

    const DownloadJob job;
    const int64_t epoch;
    bool shouldCancel = false;
    FileCounts fileProgress;
    std::unordered_set<std::string> failedNames;

    CrossPlatformSemaphore semaphore;
    WriteGate gate;
    engine::RoutineHost workers;
    engine::Completion<> ended;
};

}  // namespace lumbra::PatchDownloader
