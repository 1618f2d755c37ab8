#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/loop/console.h"
#include "patch/flows/downloader_surface.h"
#include "patch/flows/run.h"
#include "patch/records/speed_meter.h"

namespace lumbra::PatchDownloader {

/// Raises an event so that no subscriber's error keeps the others, or the downloader, from going on.
template <class... Parameters>
void Notify(const Event<Parameters...>& event, const auto&... args) {
    for (const auto& handler : event.Snapshot()) engine::Guarded([&] { handler(args...); });
}

/// Turns the downloader's counters into reports, log lines and the texts of its controls. Percentages follow files,
/// failed ones included; bytes are manifest lengths. Main thread only.
class ProgressReporter {
public:
    static constexpr float kSpeedUpdateInterval = 0.5f;

    explicit ProgressReporter(const DownloaderSurface& surface) : _surface(surface) {}

    /// Of the analysed work, and of the run.
    FileCounts progress;
    FileCounts fileProgress;
    /// Files that succeeded, for each queue.
    std::array<int, kMaxQueues> queueProgress{};
    int64_t totalBytesToDownload = 0;
    int64_t bytesDownloaded = 0;
    float currentDownloadSpeed = 0;
    /// What the last analysis found.
    int64_t TotalBytesToDownload = 0;
    int TotalFilesToDownload = 0;
    bool hasLoggedActiveCdnBases = false;

    /// The totals of the two counters stay.
    void ResetProgressState();
    void SetTotalBytes(int64_t totalBytes, std::string_view reason = {});
    void UpdateCapacityInfo(int64_t totalBytes, int totalFiles);
    /// Ignores an index that is no queue's.
    void UpdateQueueProgressOnComplete(int queueIndex);

    [[nodiscard]] DownloadProgressInfo GetProgressInfo() const { return InfoOf(progress); }
    void TriggerProgressUpdate();
    void TriggerProgressUpdateForFiles();
    void TriggerFinalProgressUpdate();

    void UpdateUI() const { Show(progress); }
    void UpdateUIForFiles() const { Show(fileProgress); }
    /// Shows the line and logs it.
    void UpdateStatusText(const std::string& status) const;

    /// Logs the hosts of the mirrors, once a run.
    void LogActiveDownloadBaseUrlsIfNeeded(const std::vector<std::string>& mirrors);
    /// The scheme, the host and an unusual port. Any other text than an absolute URL comes back as it is.
    [[nodiscard]] static std::string ExtractBaseUrl(const std::string& url);

private:
    void ResetSpeed();
    void Report(const FileCounts& counts);
    [[nodiscard]] DownloadProgressInfo InfoOf(const FileCounts& counts) const;
    void Show(const FileCounts& counts) const;

    const DownloaderSurface& _surface;
    SpeedMeter _speed{10, kSpeedUpdateInterval};
};

}  // namespace lumbra::PatchDownloader
