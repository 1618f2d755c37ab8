/*
 * Takes an archive through download, extraction and deletion, and then calls `_onInstalled`.
 * `InitZipUtility` binds the events of two helpers to the handlers here, and `DownloadZipFile`
 * starts the download routine. The download's completion event starts the extraction routine, and
 * the extraction's completion event finishes the work. Both routines run on `_host` but are held
 * here, so that a new attempt can stop them. An error in either leads to the retry dialog, which
 * comes back in through `ReStartDownloadZipFile`.
 */
#include "scenes/download/zip_install.h"

#include <algorithm>

#include "base/exception.h"
#include "base/files/files.h"
#include "engine/application.h"
#include "engine/platform/preferences.h"
#include "framework/files/unix_path.h"
#include "framework/log/d.h"
#include "framework/log/rd.h"
#include "framework/log/zorv_debug.h"
#include "framework/timing/invocation.h"
#include "installers/archive/zip_download_flag.h"
#include "installers/download_utility.h"
#include "launcher/dialog_request.h"
#include "launcher/game.h"
#include "launcher/texts/download_language.h"
#include "scenes/download/progress_panel.h"
#include "scenes/milestones.h"

namespace lumbra {
namespace {

/// A preference: the app version that the last archive was fetched for.
constexpr const char* kAppVersionKey = "AppVersion";

std::string InDataFolder(std::string_view name) { return UnixPath::Combine(engine::Application::DataFolder(), name); }

// `CheckZipAssets` is given only the data folder, so this name has to agree with the file that it
// writes there.
std::string ArchivePath() { return InDataFolder("zipFile.zip"); }

void Note(std::string_view line) {
    RD::Log(line);
    D::Log(line);
}

void ReportFirstDownload() {
    const int mark = engine::Preferences::GetInt(ZipInstall::firstDownload);
    RD::LogFormat("isfirstDownload = {0}  isfirstDownload值 ={1}", mark == 0, mark);
    if (mark != 0 || !UsesAggregator()) return;
    // Written before the milestone is sent, so the report is not repeated even if sending fails.
    // On builds that do not use the aggregator the mark is left as it was.
    engine::Preferences::SetInt(ZipInstall::firstDownload, 1);
    ReportMilestone("loading_start");
}

}  // namespace

ZipInstall::ZipInstall(engine::Component& host, const ProgressPanel& panel, Callback<void()> onInstalled)
    : _host(host), _panel(panel), _onInstalled(std::move(onInstalled)) {}

void ZipInstall::InitZipUtility(const std::vector<std::string>& mirrors) {
    // `_zipAssets` doubles as the sign that setup is done. It is assigned after `_zipHelper`, so
    // where it is set the helper exists too.
    if (_zipAssets) return;
    _zipHelper = std::make_shared<ZipHelper>();
    _zipHelper->ProgressChanged += Bind<&ZipInstall::UpdateProgress>(this);
    _zipHelper->progressCompleted += Bind<&ZipInstall::OnExtracted>(this);
    _zipAssets =
        std::make_shared<CheckZipAssets>(engine::Application::DataFolder(), mirrors, Game::zipVersion().value_or(""));
    _zipAssets->DownloadProgressChanged += Bind<&ZipInstall::RefreshDownLoadSpeed>(this);
    _zipAssets->DownloadProgressCompleted += Bind<&ZipInstall::OnDownloaded>(this);
}

void ZipInstall::StartDownloadZipFile() {
    ReportStage(DownloadStage::ZipStarted);
    DownloadZipFile();
}

void ZipInstall::ReStartDownloadZipFile() {
    ReportStage(DownloadStage::ZipRestarted);
    DownloadZipFile();
}

void ZipInstall::OfferRestart() { RequestRetryDialog("UpdateFailed", Bind<&ZipInstall::ReStartDownloadZipFile>(this)); }

// ---- The download

void ZipInstall::DownloadZipFile() {
    if (!_zipAssets) throw base::NullReferenceError("InitZipUtility has not been called.");
    // Two attempts would write to the same files.
    _download.Stop();
    _extraction.Stop();

    zipDownloadStarted = true;
    _panel.SetVisible(true);
    _download = _host.StartRoutine(Download());
    ReportFirstDownload();
}

Task<> ZipInstall::Download() {
    // Cleared for each attempt, or the success of an earlier one would hide a failure of this one.
    _hasArchive = false;
    try {
        co_await _zipAssets->GetZipSize(nullptr);
        co_await _zipAssets->StartDownload();
    } catch (const std::exception& error) {
        ZORVDebug::LogException(error);
    }
    // Covers an exception as well as a download that returns without its completion event. A
    // failed extraction offers the restart itself, and `_hasArchive` keeps this line from adding a
    // second dialog.
    if (!_hasArchive) OfferRestart();
}

void ZipInstall::RefreshDownLoadSpeed(const CheckZipAssets::DownloadProgressEventArgs& progress) const {
    _panel.ShowSpeed(progress.downloadSpeed);
    _panel.SetSize(Format(DownloadLanguage::DownloadSizeInfo, DownloadUtility::ToMb(progress.downloadedBytes),
                          DownloadUtility::ToMb(progress.totalBytes)));
    // A total of 0 leaves the bar empty instead of dividing by it; 30 of 120 bytes gives 0.25.
    _panel.SetBar(progress.totalBytes > 0 ? FractionOf(progress.downloadedBytes, progress.totalBytes) : 0);
}

void ZipInstall::OnDownloaded() {
    Note("下载完成");
    engine::Preferences::SetText(kAppVersionKey, engine::Application::Version());
    _panel.SetVisible(true);
    _panel.SetSize("");
    // Has to be set before `Download` resumes and checks it, or the restart would be offered while
    // the extraction runs.
    _hasArchive = true;
    _extraction = _host.StartRoutine(Extract());
    ReportStage(DownloadStage::ZipDownloaded);
}

// ---- The extraction

Task<> ZipInstall::Extract() {
    try {
        // Success is not handled here: it arrives in `OnExtracted` through the helper's
        // `progressCompleted` event.
        co_await _zipHelper->DecompressFileAsync(ArchivePath(), InDataFolder("bundles"));
    } catch (const std::exception& error) {
        ZORVDebug::LogException(error);
        // Every later download would take a damaged archive for a finished one.
        base::TryDeleteFile(ArchivePath());
        OfferRestart();
    }
}

void ZipInstall::UpdateProgress(const ZipHelper::ProgressEventArgs& progress) const {
    _panel.SetLabel(DownloadLanguage::GetLanguageDes("CompressZip"));
    // `Percentage` is a fraction: 0.25 fills a quarter of the bar and reads "25.00%". Only the bar
    // is held to 1, since `SetBar` does not clamp.
    _panel.SetBar(std::min(progress.Percentage, 1.0F));
    _panel.SetSize(Format("{0:f2}%", progress.Percentage * 100));
}

void ZipInstall::OnExtracted() const {
    Note("解压完成");
    _panel.SetVisible(false);
    // A missing archive is only noted, and the installation still completes.
    if (base::FileExists(ArchivePath())) {
        base::DeleteFile(ArchivePath());
        Note("压缩包已经删除");
    } else {
        Note("压缩包不存在");
    }
    ZORVDebug::Log("解压完成的App版本:" + engine::Preferences::GetText(kAppVersionKey));
    // Reached only through the extraction's completion event, so an attempt that fails earlier
    // saves nothing.
    _zipAssets->SaveAssetFile();
    ReportStage(DownloadStage::ZipExtracted);
    // Put off by a frame, so that `_onInstalled` runs after this handler has returned to the
    // helper that raised the event.
    Invocation::InvokeNextFrame(_onInstalled);
}

}  // namespace lumbra
