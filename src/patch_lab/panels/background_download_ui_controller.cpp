/*
 * Connects the buttons and texts of the debug panel to the background download manager. At start
 * it hands its settings to the manager, subscribes to its events and binds the buttons; clicks
 * then go to the manager, and what they cause comes back as events that update the widgets.
 * Progress events also feed a speed estimate, taken from the bytes and time since the last sample.
 * A separate in-memory log, trimmed in blocks, fills the debug text.
 */
#include "patch_lab/panels/background_download_ui_controller.h"

#include <algorithm>

#include "base/reflection/type_builder.h"
#include "base/text/strings.h"
#include "base/time/date_time.h"
#include "engine/application.h"
#include "engine/async/waits.h"
#include "engine/loop/console.h"
#include "engine/loop/time.h"
#include "engine/ui/canvas.h"
#include "patch_lab/managers/background_download_coroutine.h"

namespace lumbra::PatchDownloader {
namespace {

using base::Concat;
using engine::Console;
using Panel = BackgroundDownloadUIController;

// The least time between two speed samples, in seconds of game time.
constexpr float kSpeedUpdateInterval = 1;
// Freeing several lines at once spares splitting and rebuilding the whole log on each new message.
constexpr int kLinesFreedByTrim = 10;

// Elapsed time, speed and remaining time all rest on this clock, so they follow the game's time
// scale rather than the wall clock.
float GameTime() { return static_cast<float>(engine::Time::Scaled()); }

}  // namespace

void Panel::Reflect(base::TypeBuilder<Panel>& type) {
    type.Base<Component>()
        .Field<&Panel::platform>("platform")
        .Field<&Panel::targetVersion>("targetVersion")
        .Field<&Panel::outputDir>("outputDir")
        .Field<&Panel::maxConcurrent>("maxConcurrent")
        .Field<&Panel::networkLibrary>("networkLibrary")
        .Field<&Panel::statusText>("statusText")
        .Field<&Panel::startDownloadButton>("startDownloadButton")
        .Field<&Panel::cancelDownloadButton>("cancelDownloadButton")
        .Field<&Panel::resumeDownloadButton>("resumeDownloadButton")
        .Field<&Panel::pauseDownloadButton>("pauseDownloadButton")
        .Field<&Panel::switchNetworkLibraryButton>("switchNetworkLibraryButton")
        .Field<&Panel::networkLibraryText>("networkLibraryText")
        .Field<&Panel::totalProgressBar>("totalProgressBar")
        .Field<&Panel::totalProgressText>("totalProgressText")
        .Field<&Panel::progressText>("progressText")
        .Field<&Panel::currentFileText>("currentFileText")
        .Field<&Panel::speedText>("speedText")
        .Field<&Panel::downloadedSizeText>("downloadedSizeText")
        .Field<&Panel::totalSizeText>("totalSizeText")
        .Field<&Panel::remainingTimeText>("remainingTimeText")
        .Field<&Panel::queueProgressContainer>("queueProgressContainer")
        .Field<&Panel::queueProgressTemplate>("queueProgressTemplate")
        .Field<&Panel::queueProgressBars>("queueProgressBars")
        .Field<&Panel::queueProgressTexts>("queueProgressTexts")
        .Field<&Panel::successCountText>("successCountText")
        .Field<&Panel::failedCountText>("failedCountText")
        .Field<&Panel::totalFilesText>("totalFilesText")
        .Field<&Panel::elapsedTimeText>("elapsedTimeText")
        .Field<&Panel::debugModeToggle>("debugModeToggle")
        .Field<&Panel::debugPanel>("debugPanel")
        .Field<&Panel::debugLogText>("debugLogText")
        .Field<&Panel::debugLogScrollView>("debugLogScrollView")
        .Field<&Panel::maxDebugLogLines>("maxDebugLogLines")
        .Method<&Panel::RefreshUIState>("RefreshUIState");
}

void Panel::OnStart() {
    _downloadManager = BackgroundDownloadCoroutine::Instance();
    const std::string folder =
        outputDir.empty() ? engine::Application::DataFolder() + "/BackgroundDownload" : outputDir;
    // The settings are handed over here, before the buttons can start anything. Later changes to
    // the panel's fields do not reach the manager through this class.
    _downloadManager->SetDownloadParameters(platform, targetVersion, folder, maxConcurrent);
    Subscribe();
    BindButtons();
    RefreshUIState();
    Console::Log("🎮 BackgroundDownloadUIController 初始化完成");
}

void Panel::BindButtons() {
    ReplaceListeners(startDownloadButton, Bind<&Panel::OnStartDownloadClicked>(this));
    ReplaceListeners(cancelDownloadButton, Bind<&Panel::OnCancelDownloadClicked>(this));
    ReplaceListeners(resumeDownloadButton, Bind<&Panel::OnResumeDownloadClicked>(this));
    ReplaceListeners(pauseDownloadButton, Bind<&Panel::OnPauseDownloadClicked>(this));
    ReplaceListeners(switchNetworkLibraryButton, Bind<&Panel::OnSwitchNetworkLibraryClicked>(this));
    if (!debugModeToggle) return;
    // Cleared first, so that binding again leaves one handler. This also drops handlers that
    // others had added to the toggle.
    debugModeToggle->onValueChanged.Clear();
    debugModeToggle->onValueChanged += Bind<&Panel::OnDebugModeToggleChanged>(this);
}

// An exception from the manager is logged here instead of escaping into the button's event.
void Panel::OnStartDownloadClicked() try {
    Console::Log("🖱️ [后台下载] 开始下载按钮被点击");
    _downloadManager->StartDownload();
    Console::Log("📊 [后台下载] 下载启动.");
} catch (const std::exception& error) {
    Console::Error(Concat("❌ [后台下载] 启动下载失败: ", error.what()));
}

void Panel::OnCancelDownloadClicked() {
    Console::Log("🖱️ [后台下载] 取消下载按钮被点击");
    _downloadManager->CancelDownload();
}

void Panel::OnResumeDownloadClicked() try {
    Console::Log("🖱️ [后台下载] 恢复下载按钮被点击");
    AddDebugLog("恢复下载按钮被点击");
    _downloadManager->ResumeDownload();
    Console::Log("📊 [后台下载] 恢复下载");
    AddDebugLog("恢复下载");
} catch (const std::exception& error) {
    Console::Error(Concat("❌ [后台下载] 恢复下载失败: ", error.what()));
    AddDebugLog(Concat("恢复下载失败: ", error.what()), true);
}

void Panel::OnPauseDownloadClicked() {
    Console::Log("🖱️ [后台下载] 暂停下载按钮被点击");
    AddDebugLog("暂停下载按钮被点击");
    _downloadManager->PauseDownload();
}

void Panel::OnSwitchNetworkLibraryClicked() {
    using enum NetworkLibrary;
    // The button is disabled during a run as well, but only from the next UpdateUIState on, so the
    // state is asked again here.
    if (_downloadManager->IsDownloading()) return Console::Warning("⚠️ [后台下载] 下载进行中，无法切换网络库");
    networkLibrary = networkLibrary == HttpClient ? EngineWebRequest : HttpClient;
    UpdateNetworkLibraryDisplay();
    Console::Log(Format("🔄 [后台下载] 网络库已切换为: {0}", networkLibrary));
}

void Panel::OnDebugModeToggleChanged(bool value) {
    if (debugPanel) debugPanel->SetActive(value);
    if (value) AddDebugLog("调试模式已开启");
}

void Panel::OnDownloadStatusChanged(DownloadStatus status, const std::string& message) {
    // A new run restarts the clock and the byte count together. With both times equal, the first
    // speed sample comes at least one second into the run.
    if (status == DownloadStatus::Starting) {
        _downloadStartTime = _lastUpdateTime = GameTime();
        _lastDownloadedBytes = 0;
    }
    Show(statusText, "[后台下载] " + GetStatusDisplayName(status));
    if (!message.empty()) Console::Log("📝 [后台下载] " + message);
    UpdateUIState();
    // At a run's last status the manager is still downloading, and a run that ends early raises nothing after it.
    _refreshes.Start(UpdateUIStateNextFrame());
}

void Panel::OnDownloadError(const std::string& error) { Show(statusText, "❌ [后台下载] 错误: " + error); }

void Panel::OnDownloadCompleted(bool success) {
    Show(statusText, success ? "✅ [后台下载] 下载完成!" : "❌ [后台下载] 下载失败!");
    UpdateUIState();
}

void Panel::RefreshUIState() const {
    // Can be called from outside before OnStart has set the manager; nothing is shown then.
    if (!_downloadManager) return;
    UpdateUIState();
    UpdateNetworkLibraryDisplay();
}

// Cancel is enabled exactly when start and the library switch are not. The resume and pause
// buttons are left as they are.
void Panel::UpdateUIState() const {
    if (!_downloadManager) return;
    const bool downloading = _downloadManager->IsDownloading();
    SetInteractable(startDownloadButton, !downloading);
    SetInteractable(cancelDownloadButton, downloading);
    SetInteractable(switchNetworkLibraryButton, !downloading);
}

Task<> Panel::UpdateUIStateNextFrame() const {
    co_await engine::NextFrame();
    UpdateUIState();
}

void Panel::UpdateNetworkLibraryDisplay() const { Show(networkLibraryText, Format("网络库: {0}", networkLibrary)); }

void Panel::UpdateProgressUI(const DownloadProgressInfo& progress) {
    // The percentage runs to 100 while the bar takes a fraction, so 45 becomes 0.45.
    Show(totalProgressBar, progress.percentage / 100);
    Show(progressText, Format("{0:F1}%", progress.percentage));
    Show(totalProgressText, Format("[后台下载] 总进度: {0}/{1} ({2:F1}%)", progress.currentFiles, progress.totalFiles,
                                   progress.percentage));
    // Without a name the text keeps the last file shown.
    if (progress.currentFile && !progress.currentFile->empty())
        Show(currentFileText, "当前文件: " + *progress.currentFile);
    UpdateStatistics(progress);
    UpdateSpeedAndTime(progress);
}

void Panel::UpdateStatistics(const DownloadProgressInfo& progress) const {
    Show(successCountText, Format("成功: {0}", progress.successFiles));
    Show(failedCountText, Format("失败: {0}", progress.failedFiles));
    Show(totalFilesText, Format("总数: {0}", progress.totalFiles));
    Show(downloadedSizeText, "已下载: " + FormatBytes(progress.bytesDownloaded));
    Show(totalSizeText, "总大小: " + FormatBytes(progress.totalBytes));
}

// Elapsed time is updated on each call, the rest once a second at most. Example: a run started at
// 12 s, the last sample was 10 MB at 20 s, and now it is 16 MB of 40 at 22 s. The speed is 6 / 2 =
// 3 MB/s, the average 16 / 10 = 1.6 MB/s, and the remaining 24 MB take 8 s.
void Panel::UpdateSpeedAndTime(const DownloadProgressInfo& progress) {
    const float now = GameTime();
    // Zero means that no Starting status has been seen. The elapsed text is then left alone and
    // the average is 0.
    const bool hasStartTime = _downloadStartTime > 0;
    const float elapsed = now - _downloadStartTime;
    if (hasStartTime) Show(elapsedTimeText, "已用时间: " + FormatTime(WholePart(elapsed)));
    // Returning before the sample is replaced lets the interval grow until it is long enough, and
    // keeps the divisor below at one second or more.
    if (now - _lastUpdateTime < kSpeedUpdateInterval) return;

    const float speed = static_cast<float>(progress.bytesDownloaded - _lastDownloadedBytes) / (now - _lastUpdateTime);
    const float average = hasStartTime ? static_cast<float>(progress.bytesDownloaded) / elapsed : 0;
    // Replaced only after both old values were used, but before the return below, so that a
    // stalled second does not lengthen the next sample.
    _lastUpdateTime = now;
    _lastDownloadedBytes = progress.bytesDownloaded;
    Show(speedText,
         Format("速度: {0}/s (平均: {1}/s)", FormatBytes(WholePart(speed)), FormatBytes(WholePart(average))));
    // Without new bytes there is no estimate, and dividing by zero is avoided. The remaining time
    // shown last stays.
    if (speed <= 0) return;
    const float remaining = static_cast<float>(progress.totalBytes - progress.bytesDownloaded) / speed;
    Show(remainingTimeText, "剩余时间: " + FormatTime(WholePart(remaining)));
}

std::string Panel::FormatTime(int64_t seconds) {
    if (seconds < 0) return "--:--:--";
    if (seconds < 3600) return Format("{0:D2}:{1:D2}", seconds / 60, seconds % 60);
    // 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds: "01:02:05". Hours are not
    // wrapped into days, so 100 hours show as "100:00:00".
    return Format("{0:D2}:{1:D2}:{2:D2}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void Panel::AddDebugLog(std::string_view message, bool isError) {
    _debugLog += Format("{0:HH:mm:ss} {1} {2}\n", base::DateTime::Now(), isError ? "[错误]" : "[信息]", message);
    // Counts messages rather than line breaks, and trims after the new line was added, so that
    // line takes part in the trimming.
    if (++_debugLogLineCount > maxDebugLogLines) TrimDebugLog();
    Show(debugLogText, _debugLog);
    if (!debugLogScrollView) return;
    // The layout is brought up to date first, so that the scroll position applies to the text
    // including its new line.
    engine::ui::Canvas::UpdateAll();
    debugLogScrollView->SetNormalizedPosition(engine::ui::Axis::Vertical, 0);
}

void Panel::TrimDebugLog() {
    // With a limit of 100, the 101st line sets the count to 90, which leaves 89 lines of text; the
    // next trim comes eleven lines later. The max keeps the count from going negative: limits of
    // 10 or less give 0, and the log is emptied.
    _debugLogLineCount = std::max(maxDebugLogLines, kLinesFreedByTrim) - kLinesFreedByTrim;
    // The empty piece after the last line break takes one of the places.
    const std::vector<std::string> pieces = base::Split(std::exchange(_debugLog, {}), "\n");
    // Bounded by the pieces there are, so that the start position below cannot lie before the
    // first one.
    const auto kept = std::min<ptrdiff_t>(_debugLogLineCount, std::ssize(pieces));
    for (auto piece = pieces.end() - kept; piece != pieces.end(); ++piece) {
        // Splitting removed the line breaks, so each kept line gets its own back; empty pieces
        // would turn into blank lines.
        if (!piece->empty()) _debugLog += *piece + '\n';
    }
}

}  // namespace lumbra::PatchDownloader
