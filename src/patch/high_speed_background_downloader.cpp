/*
 * Puts one scene component in front of a DownloaderCore, which holds the job, the analysis result,
 * the resume state, the failed files and the counters. OnCreate claims the single instance and
 * adds the DownloadService, and OnStart then settles the output folder and looks for a download to
 * resume. Methods that start work check their conditions and launch a coroutine from the flows,
 * which reads and changes the same core. EnsureOutputDirInitialized hands out that core with a
 * folder filled in, so an analysis may be asked for before OnStart has run. Main thread only.
 */
#include "patch/high_speed_background_downloader.h"

#include "base/exception.h"
#include "base/files/files.h"
#include "base/reflection/type_builder.h"
#include "engine/application.h"
#include "engine/scene/scenes.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/text/text.h"
#include "framework/files/unix_path.h"
#include "patch/flows/flows.h"
#include "patch/log.h"

namespace lumbra::PatchDownloader {
namespace {

using Downloader = HighSpeedBackgroundDownloader;
using ManifestCallback = Callback<void(bool, const std::optional<std::string>&)>;

// Filled by OnCreate and emptied by OnDestroy of the same component; while it is empty, Instance()
// builds a new one.
Handle<Downloader> instance;

std::string DefaultOutputDir() {
    std::string folder = UnixPath::Combine(engine::Application::DataFolder(), "bundles");
    Log("📁 设置默认下载目录: {0}", folder);
    return folder;
}

// The flag is derived from the path, so the two cannot disagree: a failure is false with no path.
// `core` is held by reference across the wait and must outlive the routine.
Task<> ReportManifest(DownloaderCore& core, ManifestCallback onComplete) {
    const std::optional<std::string> path = co_await DownloadManifestCoroutine(core, core.job);
    onComplete(path.has_value(), path);
}

}  // namespace

// The bases are complete here, but `_core` is not set until the core's constructor has returned.
// That constructor may keep the references, yet must not call methods that go through `_core`.
Downloader::HighSpeedBackgroundDownloader() : _core(std::make_unique<DownloaderCore>(*this, *this)) {}

// Defaulted here and not in the header, because unique_ptr needs the complete DownloaderCore to
// delete it and the header only declares that class.
Downloader::~HighSpeedBackgroundDownloader() = default;

// Each string stands apart from the member it is bound to: renaming a member does not rename the
// field for whoever looks it up by name.
void Downloader::Reflect(base::TypeBuilder<Downloader>& type) {
    type.Base<Component>()
        .Field<&Downloader::simulateSlowDownload>("simulateSlowDownload")
        .Field<&Downloader::downloadDelaySeconds>("downloadDelaySeconds")
        .Field<&Downloader::enableResume>("enableResume")
        .Field<&Downloader::maxRetryAttempts>("maxRetryAttempts")
        .Field<&Downloader::retryDelaySeconds>("retryDelaySeconds")
        .Field<&Downloader::batchBufferSize>("batchBufferSize")
        .Field<&Downloader::enableAdaptiveMemory>("enableAdaptiveMemory")
        .Field<&Downloader::enablePipeline>("enablePipeline")
        .Field<&Downloader::statusText>("statusText")
        .Field<&Downloader::progressText>("progressText")
        .Field<&Downloader::totalProgressBar>("totalProgressBar")
        .Field<&Downloader::totalProgressText>("totalProgressText");
}

// ---- Life

Handle<Downloader> Downloader::Instance() {
    // The handle is set by OnCreate and not by this line, so this relies on OnCreate having run
    // when AddComponent returns.
    if (!instance) engine::SceneObject::Create("HighSpeedBackgroundDownloader")->AddComponent<Downloader>();
    return instance;
}

void Downloader::OnCreate() {
    // A second component removes its whole scene object and leaves at once. It never gets a
    // DownloadService or a quit handler, which is why other methods test the service for null.
    if (instance) return engine::Destroy(&Owner());
    instance = this;
    engine::Scenes::KeepAcrossLoads(Owner());
    // The service sits on the same scene object, so it is kept across scene loads together with
    // this component.
    _core->downloadService = Owner().AddComponent<DownloadService>();
    _core->job.platform = UnixPath::GetPlatform();
    Log("✅ HighSpeedBackgroundDownloader 初始化完成 (跨场景模式)");
    engine::Application::OnQuitting() += Bind<&Downloader::OnApplicationQuitting>(this);
}

void Downloader::OnStart() {
    // A duplicate that is about to be destroyed must not sweep a folder in which the real instance
    // may be working.
    if (instance != this) return;
    // Comes before the sweep, which needs a folder. One that SetDownloadParameters has already
    // chosen is kept.
    if (_core->job.outputDir.empty()) _core->job.outputDir = DefaultOutputDir();
    _core->SweepOutputDir();
    _core->CheckResumableDownload();
    _core->reporter.UpdateUI();
}

void Downloader::OnApplicationQuitting() {
    Log("🚪 应用退出，清理HighSpeedBackgroundDownloader");
    _core->StopEverything();
    // OnDestroy may still follow and stop everything again, so StopEverything has to bear being
    // called twice.
    engine::Application::OnQuitting() -= Bind<&Downloader::OnApplicationQuitting>(this);
}

// Also runs for a duplicate whose OnCreate left early, so each step must cope with a core that has
// no service. Work is stopped before the events lose their subscribers.
void Downloader::OnDestroy() {
    _core->StopEverything();
    OnProgressUpdated.Clear();
    OnStatusChanged.Clear();
    OnDownloadCompleted.Clear();
    OnDownloadPrepared.Clear();
    CleanupBatchDownloaders(*_core);
    // Only the component that claimed the handle may empty it; otherwise the end of a duplicate
    // would make Instance() create a second downloader.
    if (instance == this) instance.Reset();
    Log("🗑️ HighSpeedBackgroundDownloader 已销毁并清理资源");
}

// The default is written into the job and not just returned, so later calls work in the same
// folder.
DownloaderCore& Downloader::EnsureOutputDirInitialized() {
    if (_core->job.outputDir.empty()) {
        LogWarning("[HighSpeedBackgroundDownloader] outputDir未初始化，设置默认目录");
        _core->job.outputDir = DefaultOutputDir();
    }
    return *_core;
}

// ---- Parameters

void Downloader::SetDownloadParameters(std::string newPlatform, int newTargetResv, std::string newOutputDir,
                                       int newMaxConcurrent) {
    // Checked before anything changes, so after a throw the previous job is still in force.
    if (newMaxConcurrent < 1) throw base::OutOfRangeError("At least one file must be fetched at a time.");
    if (newOutputDir.empty()) newOutputDir = DefaultOutputDir();
    // Logged before the strings are moved into the job; afterwards they could no longer be relied
    // on.
    Log("📋 下载参数已更新: 平台={0}, 版本={1}, 目录={2}, 并发={3}", newPlatform, newTargetResv, newOutputDir,
        newMaxConcurrent);
    // The values go in by position and must follow the order of the job's fields. ("Android", 13,
    // "", 20) gives version 13, the default "bundles" folder and 20 files at a time.
    _core->job = {std::move(newPlatform), newTargetResv, std::move(newOutputDir), newMaxConcurrent};
}

void Downloader::SetCdnSources(const std::optional<std::vector<std::string>>& cdnUrls) {
    // Mirrors given before OnCreate has added the service are dropped, not remembered, and have to
    // be set again.
    if (!_core->downloadService) {
        return LogWarning("[HighSpeedBackgroundDownloader] DownloadService 未初始化，无法设置 CDN 源");
    }
    const auto mirrors = cdnUrls ? NormalizeCdnUrls(*cdnUrls, "/") : std::vector<std::string>();
    // No list, an empty list and a list of which normalising leaves nothing all arrive as nullopt,
    // which puts the default sources back.
    _core->downloadService->UpdateCdnSources(mirrors.empty() ? std::nullopt : std::optional(mirrors));
    if (mirrors.empty()) return LogWarning("[HighSpeedBackgroundDownloader] CDN 源列表为空，已回退到默认设置");
    Log("[HighSpeedBackgroundDownloader] CDN 源已更新 ({0} 条): {1}", mirrors.size(), base::Join(mirrors, ", "));
}

void Downloader::SetBuildPublishType(DownloaderBuildPublishType publishType) { _core->buildPublishType = publishType; }

// Replaces all three handles, even by empty ones. `totalProgressText` is not among them and keeps
// its value.
void Downloader::SetUIReferences(Handle<engine::ui::Slider> progressBar, Handle<engine::ui::Text> statusTextUI,
                                 Handle<engine::ui::Text> progressTextUI) {
    totalProgressBar = std::move(progressBar);
    statusText = std::move(statusTextUI);
    progressText = std::move(progressTextUI);
}

void Downloader::SetBatchMode(BatchMode mode) {
    _core->batchMode = mode;
    Log("🔧 批量模式已设置: {0}", mode);
}

Downloader::BatchMode Downloader::GetBatchMode() const { return _core->batchMode; }

// ---- The launcher's road

void Downloader::AnalyzeAndDownload(std::string patchVersion, AnalysisCallback onAnalysisComplete,
                                    bool autoStartDownload) {
    StartRoutine(
        AnalyzeAndDownloadCoroutine(std::move(patchVersion), std::move(onAnalysisComplete), autoStartDownload));
}

// The arguments are taken by value because the coroutine can outlive the call that started it;
// references to the caller's strings could dangle across the wait.
Task<> Downloader::AnalyzeAndDownloadCoroutine(std::string patchVersion, AnalysisCallback onAnalysisComplete,
                                               bool autoStartDownload) {
    co_await StartRoutine(AnalyzeAndDownloadAsyncInternal(EnsureOutputDirInitialized(), std::move(patchVersion),
                                                          std::move(onAnalysisComplete), autoStartDownload));
}

// A refusal is only logged, without an event. The order of the tests matters: the content must be
// known to exist before the last branch dereferences it.
void Downloader::StartPreparedDownload() {
    if (!_core->isPrepared) {
        LogWarning("[HighSpeedBackgroundDownloader] 下载任务尚未准备完成，忽略 StartPreparedDownload 调用");
    } else if (!_core->analyzedContent) {
        LogError("[HighSpeedBackgroundDownloader] 没有准备好的下载任务，请先调用 AnalyzeAndDownload");
    } else if (IsDownloading()) {
        LogWarning("[HighSpeedBackgroundDownloader] 下载已在进行中");
    } else {
        StartRoutine(ExecutePreparedDownloadCoroutine(*_core, *_core->analyzedContent));
    }
}

void Downloader::CancelPreparedDownload() {
    // Tests the analysis result and not `isPrepared`, so a result is discarded even while the flag
    // is still false.
    if (!_core->analyzedContent) return;
    Log("[HighSpeedBackgroundDownloader] 玩家取消下载，清理准备的下载任务");
    _core->DiscardPreparedTasks();
}

void Downloader::AnalyzeVersionCapacity(std::string patchVersion, AnalysisCallback onComplete) {
    StartRoutine(AnalyzeVersionCapacityCoroutine(std::move(patchVersion), std::move(onComplete)));
}

Task<> Downloader::AnalyzeVersionCapacityCoroutine(std::string patchVersion, AnalysisCallback onComplete) {
    // The namespace is spelled out because this member hides the free function of the same name.
    // The same holds for the other flows called this way below.
    co_await StartRoutine(PatchDownloader::AnalyzeVersionCapacityCoroutine(
        EnsureOutputDirInitialized(), std::move(patchVersion), std::move(onComplete)));
}

Task<> Downloader::AnalyzeAndDownloadCoroutine_Old(std::string patchVersion, AnalysisCallback onAnalysisComplete,
                                                   bool autoStartDownload) {
    co_await StartRoutine(PatchDownloader::AnalyzeAndDownloadCoroutine_Old(
        EnsureOutputDirInitialized(), std::move(patchVersion), std::move(onAnalysisComplete), autoStartDownload));
}

// ---- Control

void Downloader::CancelDownload() {
    // This is only a request: the run ends by itself a little later. There is no test for an
    // active run, so the text changes even when idle.
    _core->RequestCancel();
    UpdateStatusText("取消下载中...");
}

void Downloader::PauseDownload() {
    if (!IsDownloading()) return;
    // Pausing is the same request as cancelling. What differs is the Paused event, sent at once
    // and before the run has wound down; until then ResumeDownload is refused.
    _core->RequestCancel();
    UpdateStatusText("⏸️ 下载已暂停");
    TriggerStatusChanged(DownloadStatus::Paused, "下载已暂停");
}

void Downloader::StopDownload() {
    if (!IsDownloading()) return;
    // Stopping leaves no run that could report its own end, so the Cancelled event has to be sent
    // from here.
    _core->StopEverything();
    UpdateStatusText("⏹️ 下载已停止");
    TriggerStatusChanged(DownloadStatus::Cancelled, "下载已停止");
}

// ---- Other ways to download

void Downloader::StartBatchOptimizedDownload(BatchMode mode) {
    // The mode stays in the core after the run and replaces one set through SetBatchMode.
    _core->batchMode = mode;
    StartRoutine(BatchOptimizedDownloadCoroutine(EnsureOutputDirInitialized()));
}

bool Downloader::LastBatchDownloadSucceeded() const { return _core->lastBatchDownloadSucceeded; }

void Downloader::StartDownload() {
    if (IsDownloading()) return;
    UpdateStatusText("开始下载...");
    // Version 0 keeps the target of the job, and false lets the flow fetch the manifest as well.
    StartRoutine(DownloadVersionMatchedCoroutine(0, false));
}

void Downloader::ResumeDownload() {
    if (IsDownloading() || !HasResumableDownload()) return;
    UpdateStatusText("恢复下载中...");
    // The same flow as in StartDownload with the same arguments; only the guard and the text
    // differ.
    StartRoutine(DownloadVersionMatchedCoroutine(0, false));
}

Task<> Downloader::DownloadVersionMatchedCoroutine(int targetVersion, bool skipManifestDownload) {
    co_await StartRoutine(PatchDownloader::DownloadVersionMatchedCoroutine(EnsureOutputDirInitialized(), targetVersion,
                                                                           skipManifestDownload));
}

void Downloader::StartDownloadResources(const ResourceList& resources, Callback<void(bool)> onComplete) {
    // A refusal here is silent and `onComplete` is not called, so a caller that waits for it
    // should ask IsDownloading first. DownloadFiles does the same.
    if (IsDownloading()) return;
    StartRoutine(DownloadResourcesCoroutine(EnsureOutputDirInitialized(), resources, std::move(onComplete)));
}

void Downloader::DownloadFiles(FilePairs files, Callback<void(bool)> onComplete) {
    if (IsDownloading()) return;
    StartRoutine(DownloadFilesCoroutine(EnsureOutputDirInitialized(), std::move(files), std::move(onComplete)));
}

void Downloader::DownloadFile(std::string url, std::string outputPath, Callback<void(bool)> onComplete) {
    // Uses neither the core nor the output folder and does not look for an active run, so it can
    // be called beside one.
    StartRoutine(DownloadService::DownloadFileCoroutine(std::move(url), std::move(outputPath), kFileTimeoutSeconds,
                                                        std::move(onComplete)));
}

void Downloader::SetFileExpectedSizes(std::optional<std::map<std::string, int64_t>> fileSizes) {
    // A new set replaces the old one and is never merged: after {a: 10, b: 20}, setting {b: 30}
    // leaves only b. Passing nullopt just clears.
    _core->fileExpectedSizes.clear();
    if (!fileSizes) return;
    _core->fileExpectedSizes = std::move(*fileSizes);
    Log("📋 设置了 {0} 个文件的预期大小", _core->fileExpectedSizes.size());
}

// Unlike the other starters, this one answers when it refuses: false while a run is active, true
// when nothing has failed. Both answers come before the method returns.
void Downloader::RetryFailedFiles(Callback<void(bool)> onComplete) {
    if (IsDownloading()) {
        LogWarning("⚠️ 当前正在下载中，无法重试");
        return onComplete(false);
    }
    // A copy, so the retry may change the core's list of failures while it works through this one.
    const ResourceList records = GetFailedFiles();
    if (records.IsEmpty()) {
        Log("✅ 没有失败的文件需要重试");
        return onComplete(true);
    }
    Log("🔄 开始重试 {0} 个失败的文件", records.Count());
    StartRoutine(RetryFailedFilesCoroutine(EnsureOutputDirInitialized(), records, std::move(onComplete)));
}

void Downloader::DownloadManifest(ManifestCallback onComplete) {
    StartRoutine(DownloadManifestAsync(std::move(onComplete)));
}

Task<> Downloader::DownloadManifestAsync(ManifestCallback onComplete) {
    co_await StartRoutine(ReportManifest(EnsureOutputDirInitialized(), std::move(onComplete)));
}

// ---- State

bool Downloader::IsDownloading() const { return _core->IsDownloading(); }

bool Downloader::IsPrepared() const { return _core->isPrepared; }

bool Downloader::HasResumableDownload() const { return _core->resume.hasResumableDownload; }

DownloadStatus Downloader::CurrentStatus() const { return _core->currentStatus; }

int64_t Downloader::TotalBytesToDownload() const { return _core->reporter.TotalBytesToDownload; }

int Downloader::TotalFilesToDownload() const { return _core->reporter.TotalFilesToDownload; }

Downloader::DownloadProgress Downloader::GetProgress() const { return _core->reporter.progress; }

DownloadProgressInfo Downloader::GetProgressInfo() const { return _core->reporter.GetProgressInfo(); }

std::vector<ResourceInfo> Downloader::GetFailedFiles() const { return _core->failedResources.List(); }

std::vector<std::string> Downloader::BuildResourceUrls(const ResourceInfo& resource) const {
    // Empty until OnCreate has added the service, so an empty list need not mean that the resource
    // has no source.
    if (!_core->downloadService) return {};
    return _core->downloadService->BuildResourceUrls(resource, _core->job.platform);
}

void Downloader::UpdateStatusText(const std::string& status) { _core->reporter.UpdateStatusText(status); }

void Downloader::TriggerStatusChanged(DownloadStatus status, const std::string& message) {
    // Only tells the subscribers. The status that CurrentStatus returns lives in the core and is
    // not changed here.
    Notify(OnStatusChanged, status, message);
}

ProgressReporter& Downloader::Reporter() { return _core->reporter; }

// ---- Records

PatchFolder Downloader::Folder() { return PatchFolder(EnsureOutputDirInitialized().job.outputDir); }

// Folder() runs first and may set the default output folder, which is why even this query and
// HasManifest are not const.
std::string Downloader::GetManifestPath() { return Folder().GetManifestPath(_core->job.platform); }

bool Downloader::HasManifest() { return base::FileExists(GetManifestPath()); }

std::vector<ResourceInfo> Downloader::ParseManifest(const std::string& manifestPath) const {
    // The parser is static, yet without a service the result is an empty list and the file is not
    // read.
    return _core->downloadService ? DownloadService::ParseManifest(manifestPath) : std::vector<ResourceInfo>();
}

void Downloader::CheckResumableDownload() { EnsureOutputDirInitialized().CheckResumableDownload(); }

void Downloader::SaveProgress() { _core->resume.SaveProgress(EnsureOutputDirInitialized().job); }

void Downloader::ClearProgress() { _core->resume.ClearProgress(EnsureOutputDirInitialized().job); }

Task<> Downloader::LoadProgressCoroutine() {
    // The destroy token lets the load be given up when the component goes away.
    co_await _core->resume.LoadProgressAsync(EnsureOutputDirInitialized().job, DestroyToken());
}

Task<> Downloader::RestoreProgressFromTempRecordsCoroutine() {
    co_await _core->resume.RestoreProgressFromTempRecordsAsync(DestroyToken());
}

Task<> Downloader::ValidateTempRecordsCoroutine() {
    co_await _core->resume.ValidateTempRecordsCoroutine(EnsureOutputDirInitialized().job.outputDir);
}

// FailedFilesListWriter returns a callable, and the second pair of parentheses runs it at once on
// the calling thread. Without it nothing would be written.
void Downloader::SaveFailedFilesList() { _core->FailedFilesListWriter(EnsureOutputDirInitialized().job)(); }

namespace HighSpeedBackgroundDownloaderExtensions {

// Stores the mode and starts nothing. StartBatchOptimizedDownload takes a mode of its own and
// overwrites this one.
void EnableBatchOptimization(Downloader& downloader, Downloader::BatchMode mode) {
    downloader.SetBatchMode(mode);
    Log("✅ 批量优化已启用: {0}", mode);
}

void DisableBatchOptimization(Downloader& downloader) {
    downloader.SetBatchMode(Downloader::BatchMode::Disabled);
    Log("⚠️ 批量优化已禁用，使用原有方案");
}

void EnableAutoBatchOptimization(Downloader& downloader) {
    downloader.SetBatchMode(Downloader::BatchMode::AutoSelect);
    Log("🤖 自动批量优化已启用");
}

}  // namespace HighSpeedBackgroundDownloaderExtensions
}  // namespace lumbra::PatchDownloader
