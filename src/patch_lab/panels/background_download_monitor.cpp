/*
 * Mirrors the example manager's state in three texts and logs its events. The button, the timer
 * and the manager's events all lead to RefreshDisplay, which reads the manager afresh instead of
 * using the event's data, so a missed event is made good by the next refresh. The monitor holds
 * the manager as const and never steers it. Initialisation has to find the manager first, or the
 * texts would show the not-found message.
 */
#include "patch_lab/panels/background_download_monitor.h"

#include <algorithm>

#include "base/reflection/type_builder.h"
#include "base/time/date_time.h"
#include "engine/async/waits.h"
#include "engine/loop/console.h"
#include "engine/scene/scenes.h"
#include "patch_lab/managers/background_download_example.h"

namespace lumbra::PatchDownloader {
namespace {

using base::Concat;
using engine::Console;
using Monitor = BackgroundDownloadMonitor;

void Log(std::string_view message) { Console::Log(Concat("📺 [监视器] ", message)); }

std::string ProgressLines(const DownloadProgressInfo& progress) {
    std::string text =
        Format("📈 进度: {0}/{1} ({2:F1}%)", progress.currentFiles, progress.totalFiles, progress.percentage);
    // While the total is unknown or zero the data line is left out, rather than showing an amount
    // out of nothing.
    if (progress.totalBytes > 0) {
        text +=
            Format("\n💾 数据: {0}/{1}", ShortSizeText(progress.bytesDownloaded), ShortSizeText(progress.totalBytes));
    }
    if (progress.currentFile && !progress.currentFile->empty()) text += "\n📄 当前: " + *progress.currentFile;
    return text;
}

// The time is that of this refresh, so a reader can tell how old the shown figures are.
std::string DetailLines(const BackgroundDownloadExample& manager) {
    return Format("🔧 场景: {0}\n🔄 可恢复: {1}\n🕐 刷新: {2:HH:mm:ss}\n✅ 成功: {3}\n❌ 失败: {4}",
                  engine::Scenes::Active()->Name(), manager.CanResume() ? "是" : "否", base::DateTime::Now(),
                  manager.CurrentProgress()->successFiles, manager.CurrentProgress()->failedFiles);
}

}  // namespace

void Monitor::Reflect(base::TypeBuilder<Monitor>& type) {
    // Component is registered as the base, although the class derives from it through
    // DownloadPanel.
    type.Base<Component>()
        .Field<&Monitor::statusDisplay>("statusDisplay")
        .Field<&Monitor::progressDisplay>("progressDisplay")
        .Field<&Monitor::detailsDisplay>("detailsDisplay")
        .Field<&Monitor::refreshButton>("refreshButton")
        .Field<&Monitor::autoRefresh>("autoRefresh")
        .Field<&Monitor::refreshInterval>("refreshInterval")
        .Method<&Monitor::RefreshDisplay>("RefreshDisplay")
        .Method<&Monitor::ToggleAutoRefresh>("ToggleAutoRefresh")
        .Method<&Monitor::SetRefreshInterval>("SetRefreshInterval");
}

void Monitor::InitializeMonitor() {
    _downloadManager = &BackgroundDownloadExample::Instance();
    Subscribe();
    AddListener(refreshButton, Bind<&Monitor::RefreshDisplay>(this));
    RestartAutoRefresh();
    // Fills the texts at start even when autoRefresh is off and no routine was started.
    RefreshDisplay();
    Console::Log("📺 BackgroundDownloadMonitor 初始化完成");
}

void Monitor::RefreshDisplay() {
    // The method is public and registered, so it can be called before OnStart has found the
    // manager.
    if (!_downloadManager) {
        Show(statusDisplay, "❌ 下载管理器未找到");
        Show(progressDisplay, "无数据");
        Show(detailsDisplay, "请检查 BackgroundDownloadExample 是否正确初始化");
        return;
    }
    const BackgroundDownloadExample& manager = *_downloadManager;
    Show(statusDisplay, Concat("📊 状态: ", GetStatusDisplayName(manager.CurrentStatus()),
                               manager.IsDownloading() ? " (运行中)" : ""));
    Show(progressDisplay, ProgressLines(*manager.CurrentProgress()));
    Show(detailsDisplay, DetailLines(manager));
}

void Monitor::ToggleAutoRefresh() {
    autoRefresh = !autoRefresh;
    RestartAutoRefresh();
    Log(Concat("自动刷新已", autoRefresh ? "启用" : "禁用"));
}

void Monitor::SetRefreshInterval(float interval) {
    // The floor keeps the loop from running without a real pause: 0.02, 0 and negative values all
    // become 0.1.
    refreshInterval = std::max(0.1f, interval);
    // A delay already under way keeps its old length. Without the restart, a change from 60
    // seconds to 1 would first sit out the rest of the 60.
    if (autoRefresh && _autoRefreshCoroutine.IsRunning()) RestartAutoRefresh();
    Log(Format("刷新间隔已设置为: {0}秒", refreshInterval));
}

void Monitor::RestartAutoRefresh() {
    // Stopping first keeps it to one loop at a time, and is all that happens when autoRefresh has
    // just been turned off.
    _autoRefreshCoroutine.Stop();
    if (autoRefresh) _autoRefreshCoroutine = StartRoutine(RefreshPeriodically());
}

Task<> Monitor::RefreshPeriodically() {
    while (true) {
        RefreshDisplay();
        co_await engine::Delay(refreshInterval);
    }
}

void Monitor::OnDownloadStatusChanged(DownloadStatus status, const std::string& message) {
    RefreshDisplay();
    Log(Format("状态变化: {0} - {1}", status, message));
}

void Monitor::OnDownloadProgressUpdated(const LiveProgress& /*progress*/) {
    // With autoRefresh on the timer already covers progress, so these events cause no extra
    // redraws.
    if (!autoRefresh) RefreshDisplay();
}

void Monitor::OnDownloadError(const std::string& error) {
    RefreshDisplay();
    Console::Error("📺 [监视器] 下载错误: " + error);
}

void Monitor::OnDownloadCompleted(bool success) {
    RefreshDisplay();
    Log(Concat("下载完成: ", success ? "成功" : "失败"));
}

void Monitor::OnResumableStateChanged(bool canResume) {
    RefreshDisplay();
    Log(Format("可恢复状态变化: {0}", canResume));
}

}  // namespace lumbra::PatchDownloader
