#include "patch_lab/managers/task_download_manager.h"

#include "base/exception.h"
#include "base/files/paths.h"
#include "base/scope_guard.h"
#include "engine/application.h"
#include "engine/loop/console.h"

namespace lumbra::PatchDownloader {

using engine::Console;

void TaskDownloadManager::CheckResumableState() {
    const bool canResume = ResumeFileOf(*_config).IsResumable("🚫");
    if (std::exchange(_canResume, canResume) != canResume) DownloadEvents::TriggerResumableStateChanged(canResume);
}

bool TaskDownloadManager::IsBusy() const {
    return _status == DownloadStatus::Downloading || (_run && _run->IsCancelled());
}

bool TaskDownloadManager::RefuseWhileBusy() const {
    if (!IsBusy()) return false;
    Console::Warning("⚠️ 下载已在进行中");
    return true;
}

bool TaskDownloadManager::RefuseWithoutResumeFile() const {
    if (_canResume) return false;
    Console::Warning("⚠️ 没有可恢复的下载");
    return true;
}

Task<bool> TaskDownloadManager::Run(bool isResume, DownloadStatus firstStatus, std::string firstMessage) {
    const auto run = _run = std::make_shared<FileRun>(*_config, _progress);
    // A handler of the last events may already have begun the next run.
    const base::ScopeGuard forget([&] {
        if (_run == run) _run.reset();
    });
    try {
        SetStatus(firstStatus, firstMessage);
        co_return co_await ExecuteGuarded(*run);
    } catch (const std::exception& error) {
        engine::Guarded([&] { Fail(isResume ? "❌ 恢复下载时出错: " : "❌ 开始下载时出错: ", error); });
    }
    co_return false;
}

Task<bool> TaskDownloadManager::ExecuteGuarded(FileRun& run) {
    try {
        co_return co_await ExecuteDownloadAsync(run);
    } catch (const base::CancelledError&) {
        EndCancelled(run);
    } catch (const std::exception& error) {
        Fail("❌ 下载执行失败: ", error);
    }
    co_return false;
}

void TaskDownloadManager::Fail(std::string_view logPrefix, const std::exception& error) {
    Console::Error(base::Concat(logPrefix, error.what()));
    SetStatus(DownloadStatus::Failed, error.what());
    DownloadEvents::TriggerDownloadError(error.what());
}

void TaskDownloadManager::SetStatus(DownloadStatus status, const std::string& message) {
    _status = status;
    DownloadEvents::TriggerStatusChanged(status, message);
}

void TaskDownloadManager::ApplyConfig() {
    CheckResumableState();
    Console::Log(Format("📋 下载配置已更新: 版本{0}, 平台{1}", _config->targetVersion, _config->platform));
}

void TaskDownloadManager::RequestCancel(const std::string& message) {
    // First, so that a handler of the status finds the manager still busy.
    if (_run) _run->Cancel();
    SetStatus(DownloadStatus::Cancelled, message);
    Console::Log("🛑 下载取消请求已发送");
}

ResumeFile TaskDownloadManager::ResumeFileOf(const DownloadConfig& job) {
    return {base::JoinPath(engine::Application::DataFolder(), ProgressFileNameOf(job)), job};
}

}  // namespace lumbra::PatchDownloader
