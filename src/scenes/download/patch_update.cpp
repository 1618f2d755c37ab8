/*
 * Drives one patch update as a chain of callbacks between the shared downloader, the dialogs and
 * the progress panel. An analysis yields a file count and a size; with no files the chain ends in
 * the up-to-date callback, otherwise the run is requested and starts once the downloader is
 * prepared. Progress reports are held back to one per drawn frame, and the completion event either
 * goes on to the game or offers a retry. A retry undoes the subscriptions and totals, sets the
 * downloader up again and repeats the analysis. The version and the mirrors must therefore have
 * been set before a check or a retry can do its work.
 */
#include "scenes/download/patch_update.h"

#include <algorithm>

#include "base/exception.h"
#include "base/text/parse.h"
#include "engine/application.h"
#include "engine/loop/loop.h"
#include "framework/files/unix_path.h"
#include "framework/log/zorv_debug.h"
#include "installers/download_utility.h"
#include "launcher/dialog_request.h"
#include "launcher/texts/download_language.h"
#include "patch/high_speed_background_downloader.h"
#include "patch/transfer/download_service.h"
#include "scenes/download/progress_panel.h"
#include "scenes/milestones.h"

namespace lumbra {
namespace {

constexpr int kConcurrentFetches = 20;
constexpr int kNotFound = 404;

// Removing the handler first keeps it registered once however often this runs. Setup is repeated
// by each retry, and the progress handler is added both at setup and at the start of a run; a
// second registration would handle every event twice.
template <class... Args>
void SubscribeOnce(Event<Args...>& event, const typename Event<Args...>::Handler& handler) {
    event -= handler;
    event += handler;
}

/// Whether `step` ran without an error.
bool RunCompletionStep(const auto& step) {
    // An exception stops here, so one failing step does not keep the caller from the next. The
    // result lets OnDownloaderCompleted decide whether the player still has a way on.
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        ZORVDebug::LogError(Format("[HighSpeedBackgroundDownloader] Error in completion callback: {0}", error.what()));
        return false;
    }
}

}  // namespace

PatchUpdate::PatchUpdate(const ProgressPanel& panel, Callback<void()> onUpToDate, Callback<void()> onStartOver)
    : _panel(panel), _onUpToDate(std::move(onUpToDate)), _onStartOver(std::move(onStartOver)) {}

// ---- The downloader

void PatchUpdate::InitializeAssetsUpdator(std::string patchVersion, std::vector<std::string> downloadUrls) {
    // Both are stored before anything that can fail, because RetryDownload needs them after a
    // failed setup. The parameters are copies, so a retry can pass these same members back in.
    _currentPatchVersion = std::move(patchVersion);
    _downloadUrls = std::move(downloadUrls);
    try {
        _downloader = Downloader::Instance();
        if (!_downloader) {
            ZORVDebug::LogError("[AssetsController] Failed to get HighSpeedBackgroundDownloader instance");
            return;
        }
        const auto version = base::Parse<int32_t>(_currentPatchVersion);
        _downloader->SetDownloadParameters(UnixPath::GetPlatform(), version, "", kConcurrentFetches);
        _downloader->SetCdnSources(_downloadUrls);
        Subscribe();
        ZORVDebug::Log(Format("[AssetsController] HighSpeedBackgroundDownloader initialized - Version: {0}, URLs: {1}",
                              _currentPatchVersion, _downloadUrls->size()));
    } catch (const std::exception& error) {
        ZORVDebug::LogError(
            Format("[AssetsController] Failed to initialize HighSpeedBackgroundDownloader: {0}", error.what()));
        // The empty handle is how the failure is remembered: CheckUpdateWithDownloader finds it
        // and opens the dialog.
        _downloader.Reset();
    }
}

// The completion event is left out, since StartQueueDownload adds it for each run and ShowOutcome
// removes it again.
void PatchUpdate::Subscribe() {
    SubscribeOnce(_downloader->OnVersionAnalysisCompleted, Bind<&PatchUpdate::OnVersionAnalysisCompleted>(this));
    SubscribeOnce(_downloader->OnDownloadPrepared, Bind<&PatchUpdate::OnDownloaderPrepared>(this));
    SubscribeOnce(_downloader->OnProgressUpdated, Bind<&PatchUpdate::OnDownloadProgressUpdated>(this));
}

// Needs a downloader, which both callers check for. It also removes the completion handler, which
// is there only if a run has been requested.
void PatchUpdate::Unsubscribe() {
    _downloader->OnVersionAnalysisCompleted -= Bind<&PatchUpdate::OnVersionAnalysisCompleted>(this);
    _downloader->OnDownloadPrepared -= Bind<&PatchUpdate::OnDownloaderPrepared>(this);
    _downloader->OnProgressUpdated -= Bind<&PatchUpdate::OnDownloadProgressUpdated>(this);
    _downloader->OnDownloadCompleted -= Bind<&PatchUpdate::OnDownloaderCompleted>(this);
}

void PatchUpdate::Close() {
    if (_downloader) Unsubscribe();
    // Unsubscribing covers the downloader's events only. An open dialog still holds a bound
    // answer, and this is what cuts it off.
    MarkDestroyed();
}

// ---- Analysis

void PatchUpdate::CheckUpdateWithDownloader() {
    // When no version has been set, the retry of this dialog cannot repeat the analysis either,
    // and RetryDownload then calls the start-over callback.
    if (!_downloader || _currentPatchVersion.empty()) {
        ZORVDebug::LogError(
            "[AssetsController] HighSpeedBackgroundDownloader not initialized or patch version is null");
        return OnNetworkError();
    }
    ZORVDebug::Log("[AssetsController] Starting version analysis and download for patch version: " +
                   _currentPatchVersion);
    Analyze();
}

void PatchUpdate::Analyze() {
    _downloader->AnalyzeAndDownload(_currentPatchVersion, Bind<&PatchUpdate::OnVersionAnalysisCompleted>(this), false);
}

void PatchUpdate::OnVersionAnalysisCompleted(bool success, int64_t totalBytes, int fileCount) {
    ZORVDebug::Log(Format("[AssetsController] Version analysis completed: success={0}, bytes={1}, files={2}", success,
                          totalBytes, fileCount));
    // A failed analysis leaves the totals of the last successful one in place.
    if (success) {
        _totalBytesToDownload = totalBytes;
        _totalFilesToDownload = fileCount;
    }
    OnDownManifest(!success);
}

void PatchUpdate::OnDownManifest(bool error) {
    if (error) {
        OfferRetry("NetworkError");
        ZORVDebug::LogError("下载清单失败");
        return;
    }
    ZORVDebug::Log("清单文件校验完成准备开始下载资源");
    ZORVDebug::Log(Format("下载资源大小：{0}", _totalBytesToDownload));
    // The count decides, not the size: files may be empty, or listed without a length.
    if (_totalFilesToDownload <= 0) {
        ZORVDebug::Log("[AssetsController] No content to download, completing");
        // Both an update with nothing to fetch and a finished run leave through this method.
        OnCopyFileFinish();
    } else if (std::exchange(_needPopup, false)) {
        // If the text cannot be formatted the dialog is still requested, with an empty text, so
        // the player keeps both answers.
        const auto text =
            DownloadUtility::FormatUnescape(DownloadLanguage::GetLanguageDes("UpdateDesc"),
                                            DownloadUtility::FormatAnalysisFileSize(_totalBytesToDownload));
        RequestDialog(text.value_or(""), DownloadLanguage::GetLanguageDes("Confirm"),
                      Bind<&PatchUpdate::StartQueueDownload>(this), engine::Application::Quit);
    } else {
        ZORVDebug::Log("[AssetsController] Auto-starting download without popup (needPopup=false)");
        StartQueueDownload();
    }
}

// ---- The start, on whichever comes second: the player's consent or the downloader's preparation

void PatchUpdate::StartQueueDownload() try {
    ZORVDebug::Log("[AssetsController] Requesting queue download start");
    if (!_downloader) {
        ZORVDebug::LogError("[AssetsController] ❌ Downloader is null");
        return OnNetworkError();
    }
    if (_downloader->IsDownloading()) {
        ZORVDebug::LogWarning("[AssetsController] ⚠️ Downloader is already busy, cancelling...");
        _downloader->CancelDownload();
    }
    // This method is only reached with files to fetch, so a count of 0 means that the totals
    // changed while the dialog was open. The analysis runs again, and as the dialog has been used
    // up by then, a new result starts without asking.
    if (_totalFilesToDownload <= 0) {
        ZORVDebug::LogWarning("[AssetsController] ⚠️ Invalid download parameters, retrying version analysis");
        _downloadStartRequested = false;
        return CheckUpdateWithDownloader();
    }
    ResetPanel();
    SubscribeOnce(_downloader->OnDownloadCompleted, Bind<&PatchUpdate::OnDownloaderCompleted>(this));
    SubscribeOnce(_downloader->OnProgressUpdated, Bind<&PatchUpdate::OnDownloadProgressUpdated>(this));
    _downloader->SetBatchMode(Downloader::BatchMode::Disabled);
    // Must be set before the attempt below, which returns at once without it. If the downloader is
    // not prepared yet, the flag stays set and OnDownloaderPrepared makes the attempt again.
    _downloadStartRequested = true;
    ZORVDebug::Log(
        Format("[AssetsController] 📥 Waiting for downloader preparation: files={0}, bytes={1}, prepared={2}",
               _totalFilesToDownload, _totalBytesToDownload, _downloader->IsPrepared()));
    AttemptStartPreparedDownload();
} catch (const std::exception& error) {
    Fail("Failed to request download", error);
}

void PatchUpdate::OnDownloaderPrepared() {
    ZORVDebug::Log("[AssetsController] 🔔 Received downloader prepared event");
    AttemptStartPreparedDownload();
}

void PatchUpdate::AttemptStartPreparedDownload() try {
    // Preparation may come before the player has agreed. The event then ends here, and
    // StartQueueDownload later finds IsPrepared true and starts the run itself.
    if (!_downloadStartRequested) return;
    if (!_downloader) {
        ZORVDebug::LogError("[AssetsController] Downloader missing while attempting to start download");
        return OnNetworkError();
    }
    if (!_downloader->IsPrepared()) {
        ZORVDebug::Log("[AssetsController] Downloader not yet prepared, waiting for OnDownloadPrepared event");
        return;
    }
    ZORVDebug::Log("[AssetsController] ✅ Downloader prepared, starting queued download");
    // Cleared before the start, so that another prepared event cannot start the same run twice.
    _downloadStartRequested = false;
    _downloader->StartPreparedDownload();
} catch (const std::exception& error) {
    Fail("Failed to start prepared download", error);
}

// ---- Progress

void PatchUpdate::OnDownloadProgressUpdated(const PatchDownloader::DownloadProgressInfo& info) {
    // The report's counts and speed, with the sizes that the run has by then.
    const PatchDownloader::DownloadProgressInfo run = Downloader::Instance()->GetProgressInfo();
    // Overwrites a report that has not been shown yet.
    _pendingReport = info;
    _pendingReport->bytesDownloaded = run.bytesDownloaded;
    _pendingReport->totalBytes = run.totalBytes;
    // Tested on each report as it arrives, not on the ones shown, so a skipped report cannot hide
    // the end. 12 of 12 counts as done, 0 of 0 does not.
    if (info.currentFiles > 0 && info.currentFiles == info.totalFiles) ReportStage(DownloadStage::FilesDone);
    // A run reports after every file, many times between two display ticks, and only the last of them can be seen.
    if (engine::Loop::IsDisplayTick()) return ShowPendingReport();
    // Only the first report that has to wait adds the frame handler; those after it find the flag
    // set and just replace the waiting report.
    if (!std::exchange(_awaitsDisplayTick, true)) {
        engine::Loop::On(engine::Phase::LateUpdate) += Bind<&PatchUpdate::OnLateUpdate>(this);
    }
}

void PatchUpdate::OnLateUpdate() {
    // The handler stays registered through frames that are not drawn, until ShowPendingReport
    // removes it.
    if (engine::Loop::IsDisplayTick()) ShowPendingReport();
}

void PatchUpdate::ShowPendingReport() {
    if (std::exchange(_awaitsDisplayTick, false)) {
        engine::Loop::On(engine::Phase::LateUpdate) -= Bind<&PatchUpdate::OnLateUpdate>(this);
    }
    // ResetPanel may have dropped the report while the frame handler was still waiting.
    if (!_pendingReport) return;
    const PatchDownloader::DownloadProgressInfo report = *std::exchange(_pendingReport, std::nullopt);
    // Where the sizes are known they replace the file counts at once, so the counts are not shown then.
    if (report.totalBytes <= 0) OnDownloadProgress(report.currentFiles, report.totalFiles);
    OnDownloadSpeed(report);
}

void PatchUpdate::OnDownloadProgress(int current, int total) const {
    // A total of 0 gives no fraction, so the panel is left as it is.
    if (total == 0) return;
    _panel.SetProgress(FractionOf(current, total));
    _panel.SetVisible(true);
    _panel.SetSize(Format("{0}/{1}", current, total));
}

void PatchUpdate::OnDownloadSpeed(const PatchDownloader::DownloadProgressInfo& report) const {
    _panel.ShowSpeed(report.downloadSpeed);
    // Comes before the return below, so that the speed is visible even when the sizes are unknown.
    _panel.SetVisible(true);
    // Where the sizes are known they replace the file counts.
    if (report.totalBytes <= 0) return;
    _panel.SetProgress(FractionOf(report.bytesDownloaded, report.totalBytes));
    // The total stays the same for a run, and is shown after every file.
    if (std::exchange(_shownTotalBytes, report.totalBytes) != report.totalBytes) {
        _shownTotal = DownloadUtility::ToSmartSize(report.totalBytes);
    }
    _panel.SetSize(DownloadUtility::ToSmartSize(report.bytesDownloaded) + "/" + _shownTotal);
}

void PatchUpdate::ResetPanel() {
    // Otherwise a report of the previous run could be drawn over the panel that has just been
    // reset.
    _pendingReport.reset();
    _panel.ResetDownloadProgressUI();
}

void PatchUpdate::OnUpdatorProgressChanged(const IntArray& counts) {
    // While a run of the downloader is active the panel belongs to it, and the older counts are
    // ignored.
    if (Downloader::Instance()->IsDownloading()) return;
    // Missing entries count as 0. {2, 5} only moves the bar and {5, 5} also reports the stage and
    // goes on, while an empty array reads as 0 of 0 and goes on without touching the panel.
    const int done = counts.empty() ? 0 : counts[0];
    const int total = counts.size() > 1 ? counts[1] : 0;
    if (total != 0) {
        _panel.SetProgress(FractionOf(done, total));
        _panel.SetVisible(true);
    }
    if (done != total) return;
    if (done > 0) ReportStage(DownloadStage::FilesDone);
    _onUpToDate();
}

// ---- The end of a run

void PatchUpdate::OnDownloaderCompleted(bool success) {
    // The last report goes before the outcome, as it came.
    RunCompletionStep([this] { ShowPendingReport(); });
    // After a failed run ShowOutcome is what offers the retry, so its result decides whether a
    // dialog is still needed.
    const bool shown = RunCompletionStep([&] { ShowOutcome(success); });
    // A complete install goes on to the game even if that could not be shown.
    const bool hasWayOn = success ? RunCompletionStep([this] { OnCopyFileFinish(); }) : shown;
    // Reached when the retry dialog could not be requested or the way to the game threw; without
    // it the player would be left on a screen with no answer to give.
    if (!hasWayOn) OnNetworkError();
}

void PatchUpdate::ShowOutcome(bool success) {
    ZORVDebug::Log(Format("[HighSpeedBackgroundDownloader] Download completed: {0}", success));
    const Handle<Downloader> downloader = Downloader::Instance();
    downloader->OnDownloadCompleted -= Bind<&PatchUpdate::OnDownloaderCompleted>(this);
    // InitializeAssetsUpdator subscribes to this event again when the player retries.
    downloader->OnDownloadPrepared -= Bind<&PatchUpdate::OnDownloaderPrepared>(this);
    _downloadStartRequested = false;
    if (!success) return OfferRetry("NetworkError", CauseOfFailedRun());
    _panel.SetProgress(1);
    _panel.SetLabel("下载完成");
    _panel.ShowTotal(downloader->GetProgressInfo().totalBytes);
}

// Copies nothing; it only passes control on.
void PatchUpdate::OnCopyFileFinish() {
    ZORVDebug::Log("[OnCopyFileFinish] 🎉 文件复制完成，准备进入游戏");
    ZORVDebug::Log("[OnCopyFileFinish] 🎯 Calling GotoLogin() to proceed to next scene");
    _onUpToDate();
}

// ---- Failure and retry

void PatchUpdate::Fail(std::string_view what, const std::exception& error) {
    // The callers catch their own exceptions, so an error in AttemptStartPreparedDownload does not
    // also reach StartQueueDownload and ask for a second dialog.
    ZORVDebug::LogError(Format("[AssetsController] ❌ {0}: {1}", what, error.what()));
    ZORVDebug::LogError("[AssetsController] Stack trace: " + base::StackTextOf(error));
    OnNetworkError();
}

void PatchUpdate::OnNetworkError(const std::optional<FailureCause>& cause) {
    ZORVDebug::LogError("网络错误,弹窗提示");
    // A prepared event that comes late must not start a run behind the dialog.
    _downloadStartRequested = false;
    OfferRetry("UpdateFailed", cause);
}

void PatchUpdate::OfferRetry(const std::string& textKey, const std::optional<FailureCause>& cause) {
    RequestFailureDialog(textKey, cause, Bind<&PatchUpdate::RetryDownload>(this));
}

std::optional<FailureCause> PatchUpdate::CauseOfFailedRun() const {
    const Handle<Downloader> downloader = Downloader::Instance();
    std::vector<std::string> missing;
    for (const PatchDownloader::ResourceInfo& file : downloader->GetFailedFiles()) {
        const std::vector<std::string> urls = downloader->BuildResourceUrls(file);
        const auto isMissing = [](const std::string& url) {
            return PatchDownloader::DownloadService::RefusedStatusOf(url) == kNotFound;
        };
        // One mirror that failed in another way is enough to leave a file out, since the
        // connection may be to blame. The check for an empty list is needed because all_of is true
        // for an empty range.
        if (!urls.empty() && std::ranges::all_of(urls, isMissing)) missing.push_back(file.name);
    }
    if (missing.empty()) return std::nullopt;
    std::string text = Format("No mirror has {0} of patch {1} (HTTP 404)", missing.front(), _currentPatchVersion);
    // With three missing files the first is named and the text ends in "nor 2 other files".
    if (missing.size() > 1) text += Format(", nor {0} other files", missing.size() - 1);
    ZORVDebug::LogError("[AssetsController] ❌ " + text);
    // A mirror may still be receiving the version.
    return FailureCause{.text = text + ".", .isRetryable = true};
}

void PatchUpdate::RetryDownload() try {
    ZORVDebug::Log("[AssetsController] 🔄 Starting retry download - resetting all states");
    ResetForRetry();
    // Mirrors that were never set differ from an empty list: only the former leads to a fresh
    // start here.
    if (_currentPatchVersion.empty() || !_downloadUrls) {
        ZORVDebug::LogError("[AssetsController] ❌ Cannot retry: missing patch version or URLs");
        return _onStartOver();
    }
    ZORVDebug::Log("[AssetsController] 🔧 Reinitializing downloader for retry");
    InitializeAssetsUpdator(_currentPatchVersion, *_downloadUrls);
    Analyze();
    ZORVDebug::Log("[AssetsController] ✅ Retry download initiated successfully");
} catch (const std::exception& error) {
    Fail("Retry failed", error);
}

void PatchUpdate::ResetForRetry() {
    if (_downloader) {
        // Unsubscribing comes before the cancel, so that a completion event of the cancelled run
        // cannot open another dialog.
        Unsubscribe();
        if (_downloader->IsDownloading()) {
            _downloader->CancelDownload();
            ZORVDebug::Log("[AssetsController] ⏹️ Cancelled previous download");
        }
    }
    // The version, the mirrors and the spent size dialog are kept, so a retry fetches the same
    // patch and does not ask for consent again.
    _totalBytesToDownload = 0;
    _totalFilesToDownload = 0;
    _downloadStartRequested = false;
    ResetPanel();
}

}  // namespace lumbra
