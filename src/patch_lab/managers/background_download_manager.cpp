#include "patch_lab/managers/background_download_manager.h"

#include "base/exception.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "engine/async/pool.h"
#include "engine/loop/console.h"
#include "patch/records/manifest_text.h"
#include "patch/transfer/download_service.h"
#include "patch_lab/managers/manager_hosts.h"
#include "patch_lab/managers/run_texts.h"

namespace lumbra::PatchDownloader {
namespace {

using engine::Console;
using enum DownloadStatus;

// The two placeholders. The example manager has these steps in full.
ResourceList SelectFiles(const std::vector<ResourceInfo>& /*entries*/) { return {}; }
Task<bool> TransferFiles(ResourceList /*files*/) { co_return true; }

/// Runs on the pool.
ResourceList PrepareFiles(const DownloadConfig& job) {
    const auto entries = DownloadService::ParseManifest(base::JoinPath(job.outputDir, kRemoteManifestName));
    const ResourceList kept = SelectFiles(entries);
    Console::Log(RunTexts::Filtered(kept.Count(), entries.size(), job.targetVersion));
    Console::Log(RunTexts::Preparing(kept.Count()));
    return kept;
}

}  // namespace

BackgroundDownloadManager& BackgroundDownloadManager::Instance() {
    static auto* const instance = new BackgroundDownloadManager;
    return *instance;
}

BackgroundDownloadManager::BackgroundDownloadManager() { Console::Log("🚀 BackgroundDownloadManager 初始化完成"); }

void BackgroundDownloadManager::Configure(std::shared_ptr<DownloadConfig> config) {
    if (CurrentStatus() == Downloading) return Console::Warning("⚠️ 下载进行中，无法更改配置");
    _config = config ? std::move(config) : std::make_shared<DownloadConfig>();
    ApplyConfig();
}

bool BackgroundDownloadManager::IsActive() const {
    return CurrentStatus() == Starting || CurrentStatus() == Downloading || CurrentStatus() == Resuming;
}

void BackgroundDownloadManager::CancelDownload() {
    if (!IsActive()) return Console::Warning("⚠️ 没有正在进行的下载可以取消");
    RequestCancel("正在取消下载...");
}

Task<bool> BackgroundDownloadManager::Begin(bool isResume) {
    if ((isResume && RefuseWithoutResumeFile()) || RefuseWhileBusy()) co_return false;
    co_return co_await Run(isResume, isResume ? Resuming : Starting, isResume ? "恢复下载中..." : "准备开始下载...");
}

Task<bool> BackgroundDownloadManager::ExecuteDownloadAsync(FileRun& run) {
    // An empty name would stand for the working folder.
    if (run.job.outputDir.empty()) throw base::ArgumentError("The output folder has no name.");
    base::CreateFolder(run.job.outputDir);
    SetStatus(Downloading, "下载清单文件中...");
    if (!co_await DownloadManifestAsync(run)) {
        SetStatus(Failed, "清单下载失败");
        co_return false;
    }
    const ResourceList files = co_await engine::RunOnPool([job = run.job] { return PrepareFiles(job); });
    const bool transferred = co_await TransferFiles(files);
    run.Token().ThrowIfCancelled();

    SetStatus(transferred ? Completed : Failed, transferred ? "下载完成" : "下载失败");
    DownloadEvents::TriggerDownloadCompleted(transferred);
    if (!transferred) co_return false;
    // A run that fetched nothing has not finished the download that the file tells of.
    if (!files.IsEmpty()) ResumeFileOf(run.job).Delete();
    CheckResumableState();
    co_return true;
}

void BackgroundDownloadManager::EndCancelled(const FileRun& /*run*/) {
    SetStatus(Cancelled, "下载已取消");
    CheckResumableState();
}

Task<bool> BackgroundDownloadManager::DownloadManifestAsync(const FileRun& run) {
    const auto dispatcher = MainThreadDispatcher::Instance();
    const auto service = dispatcher->Owner().EnsureComponent<DownloadService>();
    // A cancellation ends only the wait, so the fetch may report when this frame is gone.
    const auto stored = std::make_shared<bool>(false);
    engine::Routine fetch;
    dispatcher->Enqueue([&] {
        fetch = dispatcher->StartRoutine(service->DownloadManifestCoroutine(
            run.job.platform, run.job.targetVersion, run.job.outputDir, [stored](bool result) { *stored = result; }));
    });
    co_await engine::WithCancel(fetch, run.Token());
    co_return *stored;
}

}  // namespace lumbra::PatchDownloader
