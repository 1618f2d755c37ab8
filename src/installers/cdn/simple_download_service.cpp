#include "installers/cdn/simple_download_service.h"

#include <algorithm>
#include <cmath>

#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/reflection/type_builder.h"
#include "engine/async/waits.h"
#include "engine/loop/console.h"
#include "engine/loop/time.h"
#include "framework/net/body_ceiling.h"
#include "framework/net/body_floor.h"
#include "installers/cdn/assets_updator.h"
#include "patch/records/resource_info.h"

namespace lumbra {
namespace {

using engine::Console;
using PatchDownloader::WriteResult;

constexpr double kTickSeconds = 0.1;
constexpr double kRetrySeconds = 2;
constexpr const char* kUserAgent = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36";

std::string Line(std::string_view format, const auto&... args) {
    return "[SimpleDownloadService] " + Format(format, args...);
}

std::string BuildDownloadUrl(const std::vector<std::string>& downloadUrls, const PatchEntry& asset, int retryIndex) {
    if (downloadUrls.empty()) {
        Console::Error(Line("No download URLs provided"));
        return {};
    }
    std::string url = PatchFileUrl(downloadUrls[retryIndex % downloadUrls.size()], asset);
    Console::Log(Line("Built URL: {0} (asset patchVer: {1})", url, asset.patchVer));
    return url;
}

/// False, after logging why, when the file can have no place.
bool PrepareFolder(const std::optional<std::string>& outputPath) {
    try {
        if (!outputPath) throw base::IoError("The name lies outside the output folder");
        base::CreateFolder(base::FolderOf(base::FullPath(*outputPath)));
        return true;
    } catch (const base::IoError& error) {
        Console::Error(Line("File write error: {0}", error.what()));
        return false;
    }
}

}  // namespace

struct SimpleDownloadService::DownloadTask {
    PatchEntry asset;
    /// Absent for a name that leads out of the folder.
    std::optional<std::string> outputPath;
    int retryCount = 0;
    /// Its share of the batch's `downloadedBytes`.
    uint64_t countedBytes = 0;

    [[nodiscard]] std::string Name() const { return asset.name.value_or(""); }
};

/// The routines of a batch hold it, so those of a stopped one cannot disturb the next.
struct SimpleDownloadService::Batch {
    bool isDownloading = false;
    int totalFiles = 0;
    int completedFiles = 0;
    int failedFiles = 0;
    int64_t totalBytes = 0;
    /// Unsigned, so that absurd lengths in a manifest cannot overflow it.
    uint64_t downloadedBytes = 0;
    std::vector<std::string> downloadUrls;
    WebRequestSemaphore semaphore{0, 0};

    [[nodiscard]] int CountedFiles() const { return completedFiles + failedFiles; }
};

SimpleDownloadService::SimpleDownloadService() : _batch(std::make_shared<Batch>()) {}

void SimpleDownloadService::Reflect(base::TypeBuilder<SimpleDownloadService>& type) {
    type.Base<engine::Component>()
        .Field<&SimpleDownloadService::maxConcurrentDownloads>("maxConcurrentDownloads")
        .Field<&SimpleDownloadService::timeoutSeconds>("timeoutSeconds")
        .Field<&SimpleDownloadService::maxRetries>("maxRetries")
        .Method<&SimpleDownloadService::StopDownload>("StopDownload");
}

void SimpleDownloadService::StartBatchDownload(const std::vector<PatchEntry>& assets,
                                               std::vector<std::string> downloadUrls,
                                               const std::string& outputDirectory) {
    if (IsDownloading()) return Console::Warning(Line("Download already in progress"));
    Console::Log(Line("Starting batch download: {0} files", assets.size()));
    const int slots = std::max(maxConcurrentDownloads, 1);
    const auto batch = _batch = std::make_shared<Batch>(Batch{.totalFiles = static_cast<int>(assets.size()),
                                                              .downloadUrls = std::move(downloadUrls),
                                                              .semaphore = {slots, slots}});
    Console::Log(Line("Initialized semaphore with {0} slots", slots));

    std::vector<DownloadTask> tasks;
    for (const PatchEntry& asset : assets) {
        tasks.push_back({asset, PatchDownloader::PathUnder(outputDirectory, asset.name.value_or(""))});
        batch->totalBytes = PatchDownloader::AddLength(batch->totalBytes, asset.length);
    }
    Console::Log(Line("Created {0} download tasks, total size: {1} bytes", tasks.size(), batch->totalBytes));
    if (_assetsUpdator) {
        _assetsUpdator->totalBytes = batch->totalBytes;
        _assetsUpdator->downloadBytes = 0;
    }
    StartRoutine(ProcessSemaphoreDownloads(batch, std::move(tasks)));
    StartRoutine(UpdateSpeedStatistics(batch));
}

void SimpleDownloadService::StopDownload() {
    if (std::exchange(_batch->isDownloading, false)) Console::Log(Line("Stopping download"));
}

bool SimpleDownloadService::IsDownloading() const { return _batch->isDownloading; }

SimpleDownloadService::DownloadStats SimpleDownloadService::GetDownloadStats() const {
    const Batch& batch = *_batch;
    return {.totalFiles = batch.totalFiles,
            .completedFiles = batch.completedFiles,
            .failedFiles = batch.failedFiles,
            .totalBytes = batch.totalBytes,
            .downloadedBytes = static_cast<int64_t>(batch.downloadedBytes),
            .progress = static_cast<float>(batch.completedFiles) / static_cast<float>(std::max(batch.totalFiles, 1))};
}

Task<> SimpleDownloadService::ProcessSemaphoreDownloads(BatchPtr batch, std::vector<DownloadTask> tasks) {
    // The flag goes with this routine, so a component whose routines were stopped can start another batch.
    batch->isDownloading = true;
    const base::ScopeGuard end([&batch] { batch->isDownloading = false; });
    Console::Log(Line("Starting semaphore-controlled downloads"));
    Console::Log(Line("Starting {0} semaphore-controlled downloads", tasks.size()));
    for (DownloadTask& task : tasks) StartRoutine(DownloadSingleFileWithSemaphore(batch, std::move(task)));

    for (bool isAllCounted = false; !isAllCounted && batch->isDownloading;) {
        isAllCounted = batch->CountedFiles() >= batch->totalFiles;
        if (std::fmod(engine::Time::Scaled(), 2) < kTickSeconds) {
            Console::Log(Line("Semaphore progress: {0}/{1}, Available slots: {2}, Waiting: {3}", batch->CountedFiles(),
                              batch->totalFiles, batch->semaphore.AvailableCount(), batch->semaphore.WaitingCount()));
        }
        co_await engine::Delay(kTickSeconds);
    }
    Console::Log(Line("All semaphore downloads completed"));
    batch->isDownloading = false;
    if (batch->completedFiles > 0) {
        OnDownloadCompleted();
    } else if (batch->failedFiles >= batch->totalFiles) {
        OnDownloadFailed("All downloads failed");
    }
}

Task<> SimpleDownloadService::UpdateSpeedStatistics(BatchPtr batch) {
    while (batch->isDownloading) {
        const double lastSpeedUpdateTime = engine::Time::Scaled();
        const uint64_t lastDownloadedBytes = batch->downloadedBytes;
        co_await engine::Delay(1);
        if (batch != _batch) co_return;

        // The count falls when an attempt fails.
        const uint64_t bytes = batch->downloadedBytes - std::min(lastDownloadedBytes, batch->downloadedBytes);
        const double elapsed = engine::Time::Scaled() - lastSpeedUpdateTime;
        const double speed = static_cast<double>(bytes) / elapsed;
        OnSpeedChanged(static_cast<float>(speed));
        Console::Log(Line("Speed update: {0} bytes in {1:F2}s = {2:F0} bytes/s", bytes, elapsed, speed));
    }
}

Task<> SimpleDownloadService::DownloadSingleFileWithSemaphore(BatchPtr batch, DownloadTask task) {
    Console::Log(Line("Waiting for semaphore slot: {0}", task.Name()));
    auto slot = co_await batch->semaphore.Acquire();
    Console::Log(Line("Got semaphore slot, starting download: {0}", task.Name()));

    if (PrepareFolder(task.outputPath) && co_await DownloadWithRetries(*batch, task)) {
        ++batch->completedFiles;
        Console::Log(Line("Semaphore download success: {0} ({1} bytes)", task.Name(), task.countedBytes));
        if (batch == _batch) OnProgressChanged(Progress());
    } else {
        ++batch->failedFiles;
        Console::Error(Line("All retry attempts failed for: {0}", task.Name()));
    }
    slot = {};
    Console::Log(Line("Released semaphore slot: {0}", task.Name()));
}

Task<bool> SimpleDownloadService::DownloadWithRetries(Batch& batch, DownloadTask& task) {
    while (task.retryCount <= maxRetries && batch.isDownloading) {
        const Attempt attempt = co_await TryOnce(batch, task);
        if (attempt == Attempt::Written) co_return true;
        CountBytes(batch, task, 0);
        if (++task.retryCount <= maxRetries && attempt == Attempt::NotFetched) co_await engine::Delay(kRetrySeconds);
    }
    co_return false;
}

Task<SimpleDownloadService::Attempt> SimpleDownloadService::TryOnce(Batch& batch, DownloadTask& task) {
    const std::string url = BuildDownloadUrl(batch.downloadUrls, task.asset, task.retryCount);
    Console::Log(Line("Semaphore download attempt {0}/{1}: {2}", task.retryCount + 1, int64_t{maxRetries} + 1, url));
    // The time-out ends a stalled transfer, not a slow one that goes on.
    auto request = engine::net::WebRequest::Get(url).SetHeader("User-Agent", kUserAgent).SetIdleTimeout(timeoutSeconds);
    const BodyLimit limit{task.asset.length};
    limit.On(request);
    WithBodyFloor(request);
    {
        engine::RoutineHost estimator;
        estimator.Start(EstimateBytes(batch, task, request));
        co_await request;
    }
    std::string error = limit.ErrorOf(request);
    if (request.Succeeded()) {
        const auto size = std::ssize(request.Body());
        const auto result =
            co_await PatchDownloader::WriteBody(*task.outputPath, request.TakeBody(), CheckedByHash(task.asset));
        if (result) {
            CountBytes(batch, task, size);
            co_return Attempt::Written;
        }
        if (result.kind != WriteResult::Kind::RefusedBody) {
            Console::Error(Line("File write error: {0}", result.message));
            co_return Attempt::NotWritten;
        }
        error = result.message;
    }
    Console::Error(Line("Download failed: {0}", error));
    co_return Attempt::NotFetched;
}

Task<> SimpleDownloadService::EstimateBytes(Batch& batch, DownloadTask& task, engine::net::WebRequest request) {
    while (true) {
        co_await engine::Delay(kTickSeconds);
        const auto estimate = static_cast<int64_t>(request.Progress() * static_cast<long double>(task.asset.length));
        if (std::cmp_greater(estimate, task.countedBytes)) CountBytes(batch, task, estimate);
    }
}

void SimpleDownloadService::CountBytes(Batch& batch, DownloadTask& task, int64_t bytes) const {
    batch.downloadedBytes += bytes - std::exchange(task.countedBytes, bytes);
    if (_assetsUpdator && &batch == _batch.get()) _assetsUpdator->downloadBytes = batch.downloadedBytes;
}

}  // namespace lumbra
