#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "patch/flows/downloader_core.h"

// The downloader's flows. Each runs as a routine of its component, and makes the downloader busy in its first step.

namespace lumbra::PatchDownloader {

// ---- analysis.cpp

Task<> AnalyzeVersionCapacityCoroutine(DownloaderCore& core, std::string patchVersion, AnalysisCallback onComplete);
Task<> AnalyzeAndDownloadAsyncInternal(DownloaderCore& core, std::string patchVersion,
                                       AnalysisCallback onAnalysisComplete, bool autoStartDownload);
Task<> AnalyzeAndDownloadCoroutine_Old(DownloaderCore& core, std::string patchVersion,
                                       AnalysisCallback onAnalysisComplete, bool autoStartDownload);

// ---- prepared_run.cpp

/// Makes the plan ready to start, and gives the number of its queue tasks.
int PrepareDownloadTasks(DownloaderCore& core, const UpdatePlan& plan);
Task<> ExecutePreparedDownloadCoroutine(DownloaderCore& core, UpdatePlan plan);

// ---- workers.cpp

/// Logs the mirrors and the deal, and starts the queues' counts afresh.
void DistributeResourcesToQueues(DownloaderCore& core, const ResourceList& resources);

/// Runs `job(i)` for each index, in order, with as many under way as the run has permits, until the run's
/// files are all counted or it is cancelled.
Task<> ExecuteForEach(Run& run, int count, Callback<Task<>(int index)> job);

/// For a fault of the disk that leaves none of the run's files to be counted on.
void FailAll(DownloaderCore& core, Run& run, const ResourceList& resources);
/// Marks the files as pending. If that fails, it counts them all as failed and gives false.
Task<bool> BeginResources(DownloaderCore& core, Run& run, ResourceList resources);
/// Fetches the files through ten queues, each with one request at a time.
Task<> FetchByQueues(DownloaderCore& core, Run& run, ResourceList resources);
/// Fetches the files with one request for each permit.
Task<> FetchByPermits(DownloaderCore& core, Run& run, ResourceList resources);

// ---- batch_modes.cpp

[[nodiscard]] DownloaderBatchMode AutoSelectBatchMode();
/// Runs one of the three strategies to its end, whatever is cancelled, and gives its result.
Task<bool> ExecuteStrategy(DownloaderCore& core, Run& run, DownloaderBatchMode mode, ResourceList resources);
Task<> BatchOptimizedDownloadCoroutine(DownloaderCore& core);
void CleanupBatchDownloaders(DownloaderCore& core);

// ---- version_matched.cpp

/// The older manifest fetch, from the development mirrors. Gives the path of the copy.
Task<std::optional<std::string>> DownloadManifestCoroutine(DownloaderCore& core, DownloadJob job);
Task<> DownloadVersionMatchedCoroutine(DownloaderCore& core, int targetVersion, bool skipManifestDownload);

// ---- direct_downloads.cpp

using FilePairs = std::vector<std::pair<std::string, std::string>>;

/// The resource download as a part of a run that has begun.
Task<> DownloadResources(DownloaderCore& core, ActiveRun& run, ResourceList resources, Callback<void(bool)> onComplete);
Task<> DownloadResourcesCoroutine(DownloaderCore& core, ResourceList resources, Callback<void(bool)> onComplete);
Task<> RetryFailedFilesCoroutine(DownloaderCore& core, ResourceList records, Callback<void(bool)> onComplete);
Task<> DownloadFilesCoroutine(DownloaderCore& core, FilePairs files, Callback<void(bool)> onComplete);

/// How long a file's request may go without progress.
inline constexpr int kFileTimeoutSeconds = 120;

}  // namespace lumbra::PatchDownloader
