/*
 * Runs the download of one patch version, from a button click to the final status text. Start and
 * resume launch the same coroutine, which fetches the manifest, plans the files, hands them to the
 * shared run object and polls until they have ended. The run works from its own job, so the
 * component's fields can change meanwhile for the next one. Both ends of the coroutine clear
 * _isDownloading before they refresh the widgets, because the button states are derived from that
 * flag. Cancelling only asks the run to stop, and a second routine waits for the flag to fall.
 */
#include "patch_lab/managers/version_matched_downloader.h"

#include "base/exception.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/reflection/type_builder.h"
#include "engine/async/waits.h"
#include "engine/loop/console.h"
#include "patch_lab/managers/run_texts.h"

namespace lumbra::PatchDownloader {
namespace {

using engine::Console;
using Downloader = VersionMatchedDownloader;

}  // namespace

void Downloader::Reflect(base::TypeBuilder<Downloader>& type) {
    type.Base<SteppedDownloader>()
        .Field<&Downloader::simulateSlowDownload>("simulateSlowDownload")
        .Field<&Downloader::downloadDelaySeconds>("downloadDelaySeconds")
        .Field<&Downloader::totalProgressText>("totalProgressText")
        .Field<&Downloader::downloadButton>("downloadButton")
        .Field<&Downloader::cancelButton>("cancelButton")
        .Field<&Downloader::resumeButton>("resumeButton")
        .Method<&Downloader::StartDownload>("StartDownload")
        .Method<&Downloader::ResumeDownload>("ResumeDownload")
        .Method<&Downloader::CancelDownload>("CancelDownload");
}

void Downloader::OnStart() {
    SteppedDownloader::OnStart();
    AddListener(downloadButton, Bind<&Downloader::StartDownload>(this));
    AddListener(cancelButton, Bind<&Downloader::CancelDownload>(this));
    AddListener(resumeButton, Bind<&Downloader::ResumeDownload>(this));
    // Must come before UpdateUI, which shows or hides the resume button by the flag this sets.
    CheckResumableDownload();
    UpdateUI();
}

DownloadConfig Downloader::Job() const {
    DownloadConfig job = SteppedDownloader::Job();
    job.simulateSlowDownload = simulateSlowDownload;
    job.downloadDelaySeconds = downloadDelaySeconds;
    return job;
}

// The path follows the output folder of the job passed in. A run passes its own job, so that a
// folder changed meanwhile does not redirect its saves, while CheckResumableDownload passes the
// current settings.
ResumeFile Downloader::ResumeFileOf(const DownloadConfig& job) {
    return {base::JoinPath(job.outputDir, kProgressFileName), job};
}

void Downloader::SetDownloadParameters(std::string newPlatform, int newTargetResv, std::string newOutputDir,
                                       int newMaxConcurrent) {
    StoreParameters(std::move(newPlatform), newTargetResv, std::move(newOutputDir), newMaxConcurrent);
}

void Downloader::StartDownload() {
    // A click during a run is dropped, not queued.
    if (_isDownloading) return;
    UpdateStatusText("开始下载...");
    StartRun(DownloadVersionMatchedCoroutine());
}

void Downloader::ResumeDownload() {
    // The flag holds the result of the last check, so this does not look at the disk again. The
    // skipping itself happens in PlanRun, which a plain start goes through as well.
    if (_isDownloading || !_hasResumableDownload) return;
    UpdateStatusText("恢复下载中...");
    StartRun(DownloadVersionMatchedCoroutine());
}

void Downloader::CancelDownload() {
    _run->Cancel();
    UpdateStatusText("取消下载中...");
    // Stops the watcher of an earlier click, so that repeated clicks leave one routine waiting and
    // one closing message.
    _cancelCheckRoutine.Stop();
    _cancelCheckRoutine = StartRoutine(CheckCancelCompleted());
}

Task<> Downloader::CheckCancelCompleted() {
    while (_isDownloading) co_await engine::Delay(0.1);
    // EndEarly does not look at the resume file. After a cancel that ends the run that way, this
    // check is what brings the resume button up to date.
    CheckResumableDownload();
    UpdateUI();
    Console::Log("🔄 取消下载完成，UI已更新");
}

Task<> Downloader::DownloadVersionMatchedCoroutine() {
    try {
        base::CreateFolder(_run->job.outputDir);
        UpdateStatusText("📥 下载清单文件中...");
        if (!co_await FetchManifest()) co_return EndEarly("❌ 清单下载失败");
        PlanRun();
        co_await ExecuteConcurrentDownloads({_run->job.maxConcurrent, _run->job.maxConcurrent});
    } catch (const std::exception& error) {
        // Errors from creating the folder up to the wait for the files end here, so the flag is
        // cleared on this path too.
        co_return EndEarly(ReportSetUpError(error));
    }
    // The order matters: ReportEnd may delete the resume file, the check then sees whether one is
    // left, and UpdateUI needs both that answer and the cleared flag.
    ReportEnd();
    _isDownloading = false;
    CheckResumableDownload();
    UpdateUI();
}

void Downloader::PlanRun() {
    const DownloadConfig& job = _run->job;
    const std::vector<ResourceInfo> parsed = ReadManifest();
    // The same version as both bounds keeps the entries of exactly that version; those of older
    // ones are left out too.
    const ResourceList kept = EntriesOfVersions(parsed, job.targetVersion, job.targetVersion);
    Console::Log(RunTexts::Filtered(kept.Count(), parsed.size(), job.targetVersion));
    // The names have to be loaded before Plan, which receives them along with the kept entries.
    if (job.enableResume) _completedFiles = ResumeFileOf(job).Load();
    _run->Plan(kept, _completedFiles);
    DistributeResourcesToQueues(kept);
    UpdateStatusText(RunTexts::Preparing(kept.Count()));
    UpdateUI();
}

// Fills no queue. It logs a text about the entries and moves the progress bar, after Plan has
// already received the same list.
void Downloader::DistributeResourcesToQueues(const ResourceList& resources) const {
    Console::Log(RunTexts::FirstQueues(resources));
    UpdateTotalProgress("📊 总进度: {0}/{1} = {2:P1}");
}

Task<> Downloader::ExecuteConcurrentDownloads(CrossPlatformSemaphore semaphore) {
    const int count = _run->FileCount();
    if (count > 0) {
        Console::Log(Format("📊 下载任务: {0}", count));
        Console::Log(Format("🔄 使用简化并发管理，总任务数: {0}", count));
    }
    const auto onCounted = [this](const FileRun::File& file, bool succeeded) {
        // Recorded before it is reported, since ReportFile decides by the count whether to save,
        // and saves the completed names.
        RecordFile(file, succeeded);
        ReportFile(_run->job);
    };
    const auto onError = [](const ResourceInfo& resource, const std::string& message) {
        Console::Error(Format("❌ {0}: {1}", resource.name, message));
    };
    _run->Start(semaphore,
                {Bind<&Downloader::DownloadResourceCoroutineWithQueue>(this), Bind(this, onCounted), onError});
    // With no files the wait is skipped, and so is the closing message; the caller goes straight
    // on to ReportEnd.
    if (count > 0 && co_await _run->PollUntilEnded()) Console::Log("🎉 所有下载任务完成！");
}

Task<bool> Downloader::DownloadResourceCoroutineWithQueue(FileRun::File file) {
    if (_run->job.simulateSlowDownload) {
        Console::Log(RunTexts::SimulatedDelay(_run->job, file));
        co_await engine::Delay(_run->job.downloadDelaySeconds);
        // The delay is not given the token, so a cancel made during the wait takes effect here,
        // before a mirror is asked for the file.
        _run->Token().ThrowIfCancelled();
    }
    co_return co_await DownloadFromMirrors(std::move(file.resource), std::move(file.outputPath), _run->job.platform);
}

Task<> Downloader::DownloadResourceCoroutine(ResourceInfo resource, std::string outputPath, Semaphore semaphore) {
    if (!co_await DownloadAndCount(std::move(resource), std::move(outputPath), std::move(semaphore))) co_return;
    const auto [total, current, success, failed] = GetProgress();
    Console::Log(Format("📊 下载进度更新: {0}/{1} - 成功:{2} 失败:{3}", current, total, success, failed));
    // Uses the component's current settings rather than a run's job, because this file belongs to
    // no run.
    ReportFile(Job());
}

void Downloader::ReportFile(const DownloadConfig& job) const {
    // Saving at every tenth file spares a write per file. When 27 files are counted, the last save
    // was at 20, so the names of later ones are not in the file yet.
    if (job.enableResume && _progress->currentFiles % 10 == 0) ResumeFileOf(job).Save(_completedFiles);
    UpdateUI();
}

// The whole body is guarded: a failure here, such as in deleting the resume file, becomes a status
// text, and the caller still goes on to clear _isDownloading. Cancellation is tested first, so a
// cancelled run with failed files reads as cancelled, and both cases keep the resume file.
void Downloader::ReportEnd() const try {
    if (_run->IsCancelled()) {
        UpdateStatusText("⏹️ 下载已取消");
    } else if (_progress->failedFiles > 0) {
        UpdateStatusText(Format("⚠️ 下载完成，但有 {0} 个文件失败", _progress->failedFiles));
    } else {
        UpdateStatusText("✅ 所有文件下载完成!");
        if (_run->job.enableResume) ResumeFileOf(_run->job).Delete();
    }
    Console::Log(RunTexts::Totals(*_progress));
} catch (const std::exception& error) {
    UpdateStatusText(base::Concat("❌ 下载后处理异常: ", error.what()));
    Console::Error(Format("Download finalization error: {0}", base::Describe(error)));
}

void Downloader::EndEarly(const std::string& message) {
    UpdateStatusText(message);
    _isDownloading = false;
    UpdateUI();
}

void Downloader::UpdateUI() const {
    const FileCounts counts = GetProgress();
    UpdateTotalProgress("🔄 UpdateUI - 总进度条: {0}/{1} = {2:P1}");
    Show(progressText, Format("{0:F1}%", counts.Percentage()));
    Show(totalProgressText, Format("总进度: {0}/{1} ({2:F1}%)", counts.current, counts.total, counts.Percentage()));

    SetInteractable(downloadButton, !_isDownloading);
    SetInteractable(cancelButton, _isDownloading);
    if (!resumeButton) return Console::Warning("⚠️ 恢复按钮未绑定到 VersionMatchedDownloader！");
    // During a run with a resume file the button stays visible but cannot be pressed; with nothing
    // to resume its whole object is hidden.
    resumeButton->SetInteractable(!_isDownloading && _hasResumableDownload);
    resumeButton->Owner().SetActive(_hasResumableDownload);
}

void Downloader::UpdateTotalProgress(std::string_view logPattern) const {
    if (!totalProgressBar) return;
    const FileCounts counts = GetProgress();
    // The bar takes a fraction: a percentage of 25 sets it to 0.25, and the P1 in the log patterns
    // turns that back into a percentage. Without a bar nothing is logged either.
    const float fraction = counts.Percentage() / 100;
    totalProgressBar->SetValue(fraction);
    Console::Log(Format(logPattern, counts.current, counts.total, fraction));
}

void Downloader::UpdateStatusText(const std::string& text) const {
    Show(statusText, text);
    Console::Log(text);
}

}  // namespace lumbra::PatchDownloader
