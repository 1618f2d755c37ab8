#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/web_request.h"
#include "engine/scene/component.h"
#include "framework/vocabulary.h"
#include "installers/patch_files.h"

namespace lumbra {

class AssetsUpdator;

/// Downloads a batch of patch files, a few at a time, with retries that rotate through the mirrors. It is offered to
/// the game's code. A batch ends with the component.
class SimpleDownloadService : public engine::Component {
public:
    struct DownloadStats {
        int totalFiles = 0;
        int completedFiles = 0;
        int failedFiles = 0;
        int64_t totalBytes = 0;
        int64_t downloadedBytes = 0;
        float progress = 0;
    };

    /// At least one is used.
    int maxConcurrentDownloads = 2;
    /// How long a request may go without a byte.
    int timeoutSeconds = 60;
    /// Attempts after the first.
    int maxRetries = 3;

    /// The share of the files written, after each.
    Callback<void(float)> OnProgressChanged;
    /// In bytes a second, once a second.
    Callback<void(float)> OnSpeedChanged;
    /// At least one file was written. Others may have failed: see `GetDownloadStats`.
    Callback<void()> OnDownloadCompleted;
    /// No file could be written, or there was none.
    Callback<void(const std::string&)> OnDownloadFailed;

    SimpleDownloadService();
    static void Reflect(base::TypeBuilder<SimpleDownloadService>& type);

    /// During a batch it only warns.
    void StartBatchDownload(const std::vector<PatchEntry>& assets, std::vector<std::string> downloadUrls,
                            const std::string& outputDirectory);
    /// Transfers in progress run to their end, and the other files count as failed. A new batch may start at once.
    void StopDownload();
    /// Its `totalBytes` and `downloadBytes` follow the newest batch.
    void SetAssetsUpdator(std::shared_ptr<AssetsUpdator> updator) { _assetsUpdator = std::move(updator); }

    // These describe the newest batch, also after its end.
    [[nodiscard]] bool IsDownloading() const;
    [[nodiscard]] float Progress() const { return GetDownloadStats().progress; }
    [[nodiscard]] DownloadStats GetDownloadStats() const;

private:
    struct DownloadTask;
    struct Batch;
    using BatchPtr = std::shared_ptr<Batch>;
    enum class Attempt { Written, NotFetched, NotWritten };

    Task<> ProcessSemaphoreDownloads(BatchPtr batch, std::vector<DownloadTask> tasks);
    Task<> UpdateSpeedStatistics(BatchPtr batch);
    Task<> DownloadSingleFileWithSemaphore(BatchPtr batch, DownloadTask task);
    /// The batch and the task are the calling routine's.
    Task<bool> DownloadWithRetries(Batch& batch, DownloadTask& task);
    Task<Attempt> TryOnce(Batch& batch, DownloadTask& task);
    Task<> EstimateBytes(Batch& batch, DownloadTask& task, engine::net::WebRequest request);
    /// Sets the task's share of the byte counters.
    void CountBytes(Batch& batch, DownloadTask& task, int64_t bytes) const;

    BatchPtr _batch;
    std::shared_ptr<AssetsUpdator> _assetsUpdator;
};

}  // namespace lumbra
