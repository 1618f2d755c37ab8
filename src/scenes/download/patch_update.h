#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/shared_array.h"
#include "framework/vocabulary.h"
#include "launcher/dialog_request.h"
#include "patch/records/download_records.h"

namespace lumbra {

class ProgressPanel;
namespace PatchDownloader {
class HighSpeedBackgroundDownloader;
}  // namespace PatchDownloader

/// Takes the player through a patch update: the analysis, the size dialog, the run and its progress.
///
/// Every failure ends in a dialog that retries or quits; nothing is retried unasked. The downloader outlives the scene,
/// and holds this object only weakly. Main thread only.
class PatchUpdate : public base::Object {
public:
    /// `onUpToDate` is called whenever nothing is left to fetch, and `onStartOver` by a retry when no update has been
    /// set up, such as after the update was skipped.
    PatchUpdate(const ProgressPanel& panel, Callback<void()> onUpToDate, Callback<void()> onStartOver);

    /// Points the downloader at a version. A failure is logged, and shows when the update is checked.
    void InitializeAssetsUpdator(std::string patchVersion, std::vector<std::string> downloadUrls);
    void CheckUpdateWithDownloader();
    /// Asks for the update-failed dialog, with the cause when it is known.
    void OnNetworkError(const std::optional<FailureCause>& cause = std::nullopt);
    /// The {done, total} of an older installer.
    void OnUpdatorProgressChanged(const IntArray& counts);
    /// For good: from here on neither the downloader nor a dialog reaches this object.
    void Close();

    /// As the last successful analysis found.
    [[nodiscard]] int totalFilesToDownload() const { return _totalFilesToDownload; }

private:
    using Downloader = PatchDownloader::HighSpeedBackgroundDownloader;

    void Subscribe();
    void Unsubscribe();

    void Analyze();
    void OnVersionAnalysisCompleted(bool success, int64_t totalBytes, int fileCount);
    void OnDownManifest(bool error);

    void StartQueueDownload();
    void OnDownloaderPrepared();
    void AttemptStartPreparedDownload();

    void OnDownloadProgressUpdated(const PatchDownloader::DownloadProgressInfo& info);
    void OnLateUpdate();
    /// Shows the last report on the panel, if one waits.
    void ShowPendingReport();
    void OnDownloadProgress(int current, int total) const;
    void OnDownloadSpeed(const PatchDownloader::DownloadProgressInfo& report) const;
    void ResetPanel();

    void OnDownloaderCompleted(bool success);
    void ShowOutcome(bool success);
    void OnCopyFileFinish();

    void OfferRetry(const std::string& textKey, const std::optional<FailureCause>& cause = std::nullopt);
    /// Why the run failed where that is not the line: files that no mirror has.
    [[nodiscard]] std::optional<FailureCause> CauseOfFailedRun() const;
    void RetryDownload();
    void ResetForRetry();
    /// Logs `what` with the error, and asks for the update-failed dialog.
    void Fail(std::string_view what, const std::exception& error);

    const ProgressPanel& _panel;
    Callback<void()> _onUpToDate;
    Callback<void()> _onStartOver;
    Handle<Downloader> _downloader;
    std::string _currentPatchVersion;
    std::optional<std::vector<std::string>> _downloadUrls;
    int64_t _totalBytesToDownload = 0;
    /// The total size as the panel shows it, and its bytes.
    mutable int64_t _shownTotalBytes = -1;
    mutable std::string _shownTotal;
    int _totalFilesToDownload = 0;
    /// The player has agreed, and the run starts as soon as the downloader is prepared.
    bool _downloadStartRequested = false;
    /// The last report, not yet on the panel: it is shown in the next frame that is drawn.
    std::optional<PatchDownloader::DownloadProgressInfo> _pendingReport;
    bool _awaitsDisplayTick = false;
    /// The size is shown once a scene.
    bool _needPopup = true;
};

}  // namespace lumbra
