#include "patch_lab/managers/background_download_coroutine.h"

#include <limits>

#include "base/files/files.h"
#include "base/reflection/type_builder.h"
#include "engine/async/waits.h"
#include "engine/loop/console.h"
#include "engine/loop/time.h"
#include "engine/scene/scenes.h"
#include "patch_lab/managers/run_texts.h"

namespace lumbra::PatchDownloader {
namespace {

using base::Concat;
using engine::Console;
using Manager = BackgroundDownloadCoroutine;
using enum DownloadStatus;

Handle<Manager> instance;

}  // namespace

void Manager::Reflect(base::TypeBuilder<Manager>& type) {
    type.Base<SteppedDownloader>()
        .Field<&Manager::smallFileSizeThreshold>("smallFileSizeThreshold")
        .Field<&Manager::enableDebugLog>("enableDebugLog")
        .Method<&Manager::CheckResumableState>("CheckResumableState")
        .Method<&Manager::StartDownload>("StartDownload")
        .Method<&Manager::ResumeDownload>("ResumeDownload")
        .Method<&Manager::CancelDownload>("CancelDownload")
        .Method<&Manager::PauseDownload>("PauseDownload");
}

Handle<Manager> Manager::Instance() {
    if (!instance) engine::SceneObject::Create("BackgroundDownloadCoroutine")->AddComponent<Manager>();
    return instance;
}

void Manager::OnCreate() {
    if (instance) return engine::Destroy(&Owner());
    instance = this;
    engine::Scenes::KeepAcrossLoads(Owner());
    SteppedDownloader::OnCreate();
    LogDebug("✅ BackgroundDownloadCoroutine 初始化完成");
}

void Manager::OnStart() {
    // A second one may get as far as this before it is destroyed.
    if (instance != this) return;
    SteppedDownloader::OnStart();
    CheckResumableDownload();
}

std::string Manager::GetCurrentDownloadInfo() const {
    return Format("状态: {0}, 进度: {1}/{2} ({3:F1}%)", _status, _progress->currentFiles, _progress->totalFiles,
                  _progress->percentage);
}

void Manager::SetDownloadParameters(std::string newPlatform, int targetVersion, std::string newOutputDir,
                                    int newMaxConcurrent) {
    if (_isDownloading) return LogWarning("下载进行中，无法修改参数");
    StoreParameters(std::move(newPlatform), targetVersion, std::move(newOutputDir), newMaxConcurrent);
    LogDebug(Format("📋 下载参数已更新: 平台={0}, 版本={1}, 并发={2}", platform, targetResv, maxConcurrent));
    CheckResumableDownload();
}

void Manager::SetNetworkLibrary(NetworkLibrary library) {
    if (_isDownloading) return LogWarning("下载进行中，无法切换网络库");
    networkLibrary = library;
    LogDebug(Format("🔄 网络库已切换为: {0}", library));
}

void Manager::StartDownload() {
    if (_isDownloading) return LogWarning("下载已在进行中");
    StartRun(DownloadCoroutine(false));
}

void Manager::ResumeDownload() {
    if (_isDownloading) return LogWarning("下载已在进行中");
    if (!_hasResumableDownload) return LogWarning("没有可恢复的下载");
    StartRun(DownloadCoroutine(true));
}

engine::Future<bool> Manager::StartDownloadAsync() {
    StartDownload();
    return engine::Spawn(IsDownloadingSoon());
}

engine::Future<bool> Manager::ResumeDownloadAsync() {
    ResumeDownload();
    return engine::Spawn(IsDownloadingSoon());
}

Task<bool> Manager::IsDownloadingSoon() const {
    co_await engine::Delay(0.1);
    co_return _isDownloading;
}

void Manager::CancelDownload() {
    if (!_isDownloading) return LogWarning("没有正在进行的下载");
    _run->Cancel();
    UpdateStatus(Cancelled, "下载已取消");
    LogDebug("⏹️ 下载已取消");
}

void Manager::PauseDownload() {
    if (!_isDownloading) return LogWarning("没有正在进行的下载");
    _run->Cancel();
    // Before the plan, the completed names have not been loaded.
    if (_run->IsPlanned()) SaveProgress(_run->job);
    UpdateStatus(Paused, "下载已暂停");
    LogDebug("⏸️ 下载已暂停");
}

Task<> Manager::DownloadCoroutine(bool isResume) {
    UpdateStatus(Starting, isResume ? "恢复下载中..." : "开始下载...");
    try {
        base::CreateFolder(_run->job.outputDir);
        if (!isResume) {
            UpdateStatusText("📥 下载清单文件中...");
            if (!co_await FetchManifest()) co_return EndEarly(Failed, "❌ 清单下载失败");
        }
        UpdateStatusText("📋 解析资源清单中...");
        const std::optional<ResourceList> resources = PrepareDownloadResources();
        if (!resources) co_return;
        if (resources->IsEmpty()) co_return EndEarly(Completed, "✅ 没有需要下载的文件");

        UpdateStatus(Downloading, "下载中...");
        DistributeResourcesToQueues(*resources);
        UpdateStatusText(RunTexts::Preparing(resources->Count()));
        UpdateUI();
        co_await ExecuteConcurrentDownloads({_run->job.maxConcurrent, _run->job.maxConcurrent});
    } catch (const std::exception& error) {
        UpdateUI();
        co_return EndEarly(Failed, ReportSetUpError(error));
    }
    EndRun();
}

std::optional<ResourceList> Manager::PrepareDownloadResources() try {
    const DownloadConfig& job = _run->job;
    const std::vector<ResourceInfo> parsed = ReadManifest();
    const ResourceList kept = EntriesOfVersions(parsed, std::numeric_limits<int>::min(), job.targetVersion);
    const std::string summary = RunTexts::Filtered(kept.Count(), parsed.size(), job.targetVersion);
    LogDebug(summary);
    if (!kept.IsEmpty()) Console::Log(summary);

    LoadProgress(job);
    _run->Plan(kept, _completedFiles);
    _progress->bytesDownloaded = _lastBytesDownloaded = _run->SkippedBytes();
    _progress->percentage = CountsOf(*_progress).Percentage();
    _progress->downloadSpeed = 0;
    _lastSpeedUpdateTime = engine::Time::Real();
    return kept;
} catch (const std::exception& error) {
    const std::string message = Concat("准备下载资源时出错: ", error.what());
    LogError(message);
    EndEarly(Failed, message);
    return std::nullopt;
}

void Manager::DistributeResourcesToQueues(const ResourceList& resources) const {
    const ResourceQueues queues(resources, kMaxQueues);
    for (int queue = 0; queue < kMaxQueues; ++queue) {
        Console::Log(Format("📋 资源分配完成: 队列{0}={1}.", queue, queues.TotalFiles(queue)));
    }
}

Task<> Manager::ExecuteConcurrentDownloads(CrossPlatformSemaphore semaphore) {
    const bool hasFiles = _run->FileCount() > 0;
    if (hasFiles) LogDebug(Format("🔄 开始并发下载，总任务数: {0}", _run->FileCount()));
    _run->Start(semaphore,
                {Bind<&Manager::DownloadResourceCoroutineWithQueue>(this), Bind<&Manager::OnFileCounted>(this),
                 [](const ResourceInfo& resource, const std::string& message) {
                     LogError(Concat(resource.name, ": ", message));
                 }});
    if (hasFiles && co_await _run->PollUntilEnded()) {
        LogDebug(Format("🎉 所有下载任务完成！成功: {0}, 失败: {1}", _progress->successFiles, _progress->failedFiles));
    }
}

Task<bool> Manager::DownloadResourceCoroutineWithQueue(FileRun::File file) {
    return DownloadFromMirrors(std::move(file.resource), std::move(file.outputPath), _run->job.platform);
}

void Manager::OnFileCounted(const FileRun::File& file, bool succeeded) {
    RecordFile(file, succeeded);
    if (_progress->successFiles % 10 == 0) SaveProgress(_run->job);
    UpdateUI();
}

Task<> Manager::DownloadResourceWithSimpleSemaphore(ResourceInfo resource, std::string outputPath,
                                                    SimpleSemaphore semaphore) {
    if (!co_await DownloadAndCount(std::move(resource), std::move(outputPath), std::move(semaphore))) co_return;
    const auto [total, current, success, failed] = CountsOf(*_progress);
    if (current % 20 == 0) LogDebug(Format("📊 进度: {0}/{1} (成功:{2}, 失败:{3})", current, total, success, failed));
    if (current % 50 == 0) SaveProgress(Job());
    if (current % 10 == 0) UpdateProgress();
}

void Manager::EndEarly(DownloadStatus status, const std::string& message) {
    UpdateStatus(status, message);
    _isDownloading = false;
}

void Manager::EndRun() {
    UpdateProgress();
    const int failed = _progress->failedFiles;
    const bool succeeded = failed == 0 && !_run->IsCancelled();
    if (succeeded) {
        UpdateStatus(Completed, "✅ 下载完成！");
        if (_run->job.enableResume) ClearProgress(_run->job);
    } else if (!_run->IsCancelled()) {
        UpdateStatus(Failed, Format("❌ 下载完成，但有 {0} 个文件失败", failed));
    } else if (_status != Paused) {
        UpdateStatus(Cancelled, "下载已取消");
    }
    _isDownloading = false;
    DownloadEvents::TriggerDownloadCompleted(succeeded);
}

void Manager::UpdateProgress() {
    const double now = engine::Time::Real();
    if (const double elapsed = now - _lastSpeedUpdateTime; elapsed >= 1) {
        _progress->downloadSpeed =
            static_cast<float>(static_cast<double>(_progress->bytesDownloaded - _lastBytesDownloaded) / elapsed);
        _lastBytesDownloaded = _progress->bytesDownloaded;
        _lastSpeedUpdateTime = now;
    }
    UpdateUI();
    DownloadEvents::TriggerProgressUpdated(_progress);
}

void Manager::UpdateUI() const {
    const DownloadProgressInfo& progress = *_progress;
    Show(totalProgressBar, progress.percentage / 100);
    std::string text = Format("{0:F1}% ({1}/{2})", progress.percentage, progress.currentFiles, progress.totalFiles);
    if (progress.downloadSpeed > 0) text += Concat(" | ", FormatBytes(WholePart(progress.downloadSpeed)), "/s");
    Show(progressText, std::move(text));
}

void Manager::UpdateStatus(DownloadStatus status, const std::string& message) {
    _status = status;
    UpdateStatusText(message);
    DownloadEvents::TriggerStatusChanged(status, message);
}

void Manager::LogDebug(std::string_view message) const {
    if (enableDebugLog) Console::Log(Concat("[BackgroundDL] ", message));
}

void Manager::LogWarning(std::string_view message) { Console::Warning(Concat("[BackgroundDL] ⚠️ ", message)); }

void Manager::LogError(std::string_view message) { Console::Error(Concat("[BackgroundDL] ❌ ", message)); }

}  // namespace lumbra::PatchDownloader
