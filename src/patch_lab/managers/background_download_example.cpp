#include "patch_lab/managers/background_download_example.h"

#include "base/files/paths.h"
#include "engine/application.h"
#include "engine/loop/console.h"

namespace lumbra::PatchDownloader {

using engine::Console;

BackgroundDownloadExample& BackgroundDownloadExample::Instance() {
    static BackgroundDownloadExample* instance = nullptr;
    if (!instance) {
        // Stored first: a handler of the check's event may well ask for it.
        instance = new BackgroundDownloadExample;
        Console::Log("🚀 BackgroundDownloadExample 初始化完成（场景独立）");
        instance->CreateHost();
        instance->CheckResumableState();
    }
    return *instance;
}

void BackgroundDownloadExample::CreateHost() {
    _persistentObject = CreatePersistentObject("BackgroundDownloadExample-Persistent");
    _persistentController = _persistentObject->AddComponent<SceneIndependentController>();
    _persistentController->Initialize(*this);
    _webRequestWrapper.emplace();
    Console::Log("🔗 BackgroundDownloadExample 持久化对象已创建");
}

void BackgroundDownloadExample::Cleanup() {
    if (!_persistentObject) return;
    engine::Destroy(std::exchange(_persistentObject, nullptr));
    _persistentController.Reset();
    Console::Log("🧹 BackgroundDownloadExample 持久化对象已清理");
}

void BackgroundDownloadExample::SetDownloadParameters(std::string platform, int targetVersion, std::string outputDir,
                                                      int maxConcurrent) {
    if (IsBusy()) return Console::Warning("⚠️ 下载进行中，无法更改配置");
    _config->platform = std::move(platform);
    _config->targetVersion = targetVersion;
    if (!outputDir.empty()) _config->outputDir = std::move(outputDir);
    _config->maxConcurrent = maxConcurrent;
    ApplyConfig();
}

void BackgroundDownloadExample::SetNetworkLibrary(NetworkLibrary networkLibrary) {
    if (IsDownloading()) return Console::Warning("⚠️ 下载进行中，无法更改网络库配置");
    _networkLibrary = networkLibrary;
    Console::Log(Format("📡 网络库已设置为: {0}", networkLibrary));
}

Task<bool> BackgroundDownloadExample::Begin(bool isResume) {
    if (RefuseWhileBusy() || (isResume && RefuseWithoutResumeFile())) co_return false;
    if (_config->outputDir.empty()) _config->outputDir = base::JoinPath(engine::Application::DataFolder(), "Downloads");
    co_return co_await Run(isResume, DownloadStatus::Downloading, isResume ? "恢复下载中..." : "开始下载...");
}

void BackgroundDownloadExample::CancelDownload() {
    if (!IsDownloading()) return Console::Warning("⚠️ 没有正在进行的下载可以取消");
    RequestCancel("取消下载中...");
}

void BackgroundDownloadExample::PauseDownload() {
    if (!IsDownloading() || !_run) return Console::Warning("⚠️ 没有正在进行的下载可以暂停");
    _run->Cancel();
    SetStatus(DownloadStatus::Paused, "暂停下载中...");
    if (_run->job.enableResume) SaveProgress(*_run);
    Console::Log("⏸️ 下载已暂停");
    DownloadEvents::TriggerStatusChanged(DownloadStatus::Paused, "下载已暂停");
}

DownloadProgressInfo BackgroundDownloadExample::GetProgress() const {
    DownloadProgressInfo copy = *CurrentProgress();
    copy.downloadSpeed = 0;
    return copy;
}

std::string BackgroundDownloadExample::GetCurrentDownloadInfo() const {
    const DownloadProgressInfo& progress = *CurrentProgress();
    return base::Concat(
        Format("状态: {0}\n网络库: {1}\n", CurrentStatus(), _networkLibrary),
        Format("平台: {0}\n版本: {1}\n并发数: {2}\n", _config->platform, _config->targetVersion,
               _config->maxConcurrent),
        Format("进度: {0}/{1} ({2:F1}%)\n", progress.currentFiles, progress.totalFiles, progress.percentage),
        Format("成功: {0}, 失败: {1}\n", progress.successFiles, progress.failedFiles),
        Format("已下载: {0}/{1}\n", FormatBytes(progress.bytesDownloaded), FormatBytes(progress.totalBytes)),
        Format("可恢复: {0}\n", CanResume()));
}

void BackgroundDownloadExample::CheckResumable() {
    CheckResumableState();
    Console::Log(Format("可恢复: {0}", CanResume()));
}

void BackgroundDownloadExample::SetStatus(DownloadStatus status, const std::string& message) {
    TaskDownloadManager::SetStatus(status, message);
    Console::Log(Format("🔄 状态变化: {0} - {1}", status, message));
}

void BackgroundDownloadExample::LoadProgress(const FileRun& run) {
    _completedFiles = run.job.enableResume ? ResumeFileOf(run.job).Load() : NameSet();
}

void BackgroundDownloadExample::SaveProgress(const FileRun& run) const {
    // Until then the set is an earlier job's.
    if (run.IsPlanned()) ResumeFileOf(run.job).Save(_completedFiles);
}

}  // namespace lumbra::PatchDownloader
