#include "patch_lab/panels/download_ui_adapter.h"

#include "base/reflection/type_builder.h"
#include "engine/application.h"
#include "engine/loop/console.h"
#include "patch_lab/managers/background_download_manager.h"
#include "patch_lab/managers/display_texts.h"
#include "patch_lab/managers/manager_hosts.h"

namespace lumbra::PatchDownloader {
namespace {

using engine::Console;
using Adapter = DownloadUIAdapter;

BackgroundDownloadManager& Manager() { return BackgroundDownloadManager::Instance(); }

/// The work is done before this returns.
void Dispatch(const Callback<void()>& work) { MainThreadDispatcher::Instance()->Enqueue(work); }

}  // namespace

void Adapter::Reflect(base::TypeBuilder<Adapter>& type) {
    type.Base<Component>()
        .Field<&Adapter::platform>("platform")
        .Field<&Adapter::targetVersion>("targetVersion")
        .Field<&Adapter::outputDir>("outputDir")
        .Field<&Adapter::maxConcurrent>("maxConcurrent")
        .Field<&Adapter::enableResume>("enableResume")
        .Field<&Adapter::statusText>("statusText")
        .Field<&Adapter::progressText>("progressText")
        .Field<&Adapter::downloadButton>("downloadButton")
        .Field<&Adapter::cancelButton>("cancelButton")
        .Field<&Adapter::resumeButton>("resumeButton")
        .Field<&Adapter::totalProgressBar>("totalProgressBar")
        .Field<&Adapter::totalProgressText>("totalProgressText")
        .Method<&Adapter::CheckResumableState>("CheckResumableState");
}

void Adapter::InitializeAdapter() {
    const std::string& folder = outputDir.empty() ? engine::Application::DataFolder() : outputDir;
    Manager().Configure(std::make_shared<DownloadConfig>(platform, targetVersion, folder, maxConcurrent, enableResume));
    Subscribe();
    BindButtons();
    _isInitialized = true;
    UpdateUIState();
    Console::Log("📱 DownloadUIAdapter 初始化完成");
}

void Adapter::BindButtons() {
    ReplaceListeners(downloadButton, Bind(this, [] {
                         Console::Log("🖱️ 开始下载按钮被点击");
                         Manager().StartDownloadAsync();
                     }));
    ReplaceListeners(cancelButton, Bind(this, [] {
                         Console::Log("🖱️ 取消下载按钮被点击");
                         Manager().CancelDownload();
                     }));
    ReplaceListeners(resumeButton, Bind(this, [] {
                         Console::Log("🖱️ 恢复下载按钮被点击");
                         Manager().ResumeDownloadAsync();
                     }));
}

void Adapter::UpdateConfig(std::shared_ptr<DownloadConfig> config) {
    Manager().Configure(std::move(config));
    UpdateUIState();
}

void Adapter::CheckResumableState() { Manager().CheckResumableState(); }

void Adapter::UpdateUIState() const {
    if (!_isInitialized) return;
    const bool busy = Manager().IsActive();
    const bool canResume = Manager().CanResume();
    SetInteractable(downloadButton, !busy);
    SetInteractable(cancelButton, busy);
    SetInteractable(resumeButton, !busy && canResume);
    if (resumeButton) resumeButton->Owner().SetActive(canResume);
}

void Adapter::OnDownloadStatusChanged(DownloadStatus status, const std::string& message) {
    Dispatch([&] {
        Show(statusText, message.empty() ? "状态: " + GetStatusDisplayName(status) : message);
        UpdateUIState();
    });
}

void Adapter::OnDownloadProgressUpdated(const LiveProgress& progress) {
    Dispatch([&] {
        Show(totalProgressBar, progress->percentage / 100);
        Show(progressText, Format("{0:F1}%", progress->percentage));
        Show(totalProgressText,
             Format("总进度: {0}/{1} ({2:F1}%)", progress->currentFiles, progress->totalFiles, progress->percentage));
    });
}

void Adapter::OnDownloadError(const std::string& error) {
    Dispatch([&] { Show(statusText, "❌ 错误: " + error); });
}

void Adapter::OnDownloadCompleted(bool success) {
    Dispatch([&] { Show(statusText, success ? "✅ 下载完成!" : "❌ 下载失败!"); });
}

void Adapter::OnResumableStateChanged(bool /*canResume*/) {
    Dispatch([&] { UpdateUIState(); });
}

}  // namespace lumbra::PatchDownloader
