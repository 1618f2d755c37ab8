/*
 * Runs downloads whose files each wait for a permit, and tells callers and listeners how they
 * ended. Lists of resources and retries both go through DownloadResources. Plain pairs of URL and
 * output path take their own way: those inside the output folder are marked pending, each file is
 * fetched and recorded, and the records are merged at the end. The run carries the counts and the
 * cancel flag, and it may end during a fetch, so this is checked before its result is shown.
 */
#include "base/files/paths.h"
#include "patch/flows/flows.h"
#include "patch/install/temp_records.h"
#include "patch/log.h"

namespace lumbra::PatchDownloader {
namespace {

// With 25 files, progress is reported after 10 and 20. The last 5 show up in the final update,
// which a cancelled run does not send.
constexpr int kFilesPerReport = 10;

void Answer(const Callback<void(bool)>& onComplete, bool success) {
    engine::Guarded([&] { onComplete(success); });
}

void ShowStart(const DownloaderCore& core, int count) {
    core.reporter.UpdateStatusText(Format("📦 准备下载 {0} 个文件...", count));
    core.reporter.UpdateUI();
}

/// Shows how the run went, and gives whether it succeeded.
bool ShowResult(const DownloaderCore& core, const Run& run) {
    // Cancelling outranks failures: a cancelled run gives false even if no file has failed.
    const int failed = run.fileProgress.failed;
    core.reporter.UpdateStatusText(run.shouldCancel ? "⏹️ 下载已取消"
                                   : failed > 0     ? Format("⚠️ 下载完成，但有 {0} 个文件失败", failed)
                                                    : "✅ 下载完成！");
    return !run.shouldCancel && failed == 0;
}

void ShowRetryResult(const DownloaderCore& core, const Run& run) {
    const FileCounts& counts = run.fileProgress;
    // After a cancel the text that ShowResult has set stays.
    if (run.shouldCancel) return;
    if (counts.failed > 0) {
        core.reporter.UpdateStatusText(Format("⚠️ 重试完成，仍有 {0} 个文件失败", counts.failed));
        Log("⚠️ 重试结果：{0} 成功，{1} 失败", counts.total - counts.failed, counts.failed);
    } else {
        core.reporter.UpdateStatusText("✅ 重试成功！所有文件已下载完成");
        Log("✅ 重试成功：{0} 个文件全部下载完成", counts.total);
    }
}

/// Those of the files that lie in the output folder, where they may replace installed ones.
ResourceList FilesInOutputDir(const FilePairs& files, const DownloadJob& job) {
    std::string folder = base::FullPath(job.outputDir);
    // The slash keeps out neighbours that merely begin alike: without it, /data/out would also
    // match /data/out2/a.bin. It also makes the cut below give a relative name, so
    // /data/out/ui/a.bin becomes ui/a.bin.
    if (!folder.ends_with('/')) folder += '/';
    std::vector<ResourceInfo> inside;
    for (const auto& [url, outputPath] : files) {
        const std::string path = base::FullPath(outputPath);
        if (path.starts_with(folder))
            inside.push_back({.name = path.substr(folder.size()), .patchVer = job.targetResv});
    }
    return inside;
}

void CountFile(DownloaderCore& core, Run& run, const std::string& url, bool success, int64_t size) {
    FileCounts& counts = run.fileProgress;
    ++counts.current;
    ++(success ? counts.success : counts.failed);
    core.reporter.fileProgress = counts;
    // The size is the expected one, not a measured one. A file of unknown size comes with 0 and
    // adds no bytes.
    if (success) core.reporter.bytesDownloaded = AddLength(core.reporter.bytesDownloaded, size);
    if (!success) LogError("❌ Download failed: {0}", url);
    if (counts.current % kFilesPerReport != 0) return;
    core.reporter.UpdateUIForFiles();
    core.reporter.TriggerProgressUpdateForFiles();
}

Task<> DownloadFileWithSemaphore(DownloaderCore& core, Run& run, std::string url, std::string outputPath) {
    const auto permit = co_await run.semaphore.Acquire();
    // The run may have been cancelled while this file waited. It then returns uncounted, so the
    // current count can end below the total.
    if (!permit || run.shouldCancel) co_return;

    const std::string name = base::FileNameOf(outputPath);
    const LogProperties properties{{"url", url}, {"output_path", outputPath}, {"file_name", name}};
    ZORVLog::Info("File_DownloadAttempt", properties);
    const StreamOptions options{.idleSeconds = kFileTimeoutSeconds, .gate = run.gate, .flush = base::Flush::Durable};
    const bool success = co_await DownloadService::StreamFile(url, {.path = outputPath}, options);
    const auto expected = core.fileExpectedSizes.find(name);
    const int64_t size = expected == core.fileExpectedSizes.end() ? 0 : expected->second;
    if (success) {
        ZORVLog::Info("File_DownloadSuccess", properties);
        // The record is written only after the file was streamed with a durable flush, so it does
        // not run ahead of the file's contents.
        co_await core.disk.Run([name, size, job = run.job] {
            TempRecords::WriteTempRecordForSimpleFile(name, size, job.targetResv, job.platform);
        });
    } else if (!run.shouldCancel) {
        // A file cut off by a cancel logs no failure event here, though CountFile still counts it
        // as failed.
        ZORVLog::Error("File_DownloadFailed", properties);
    }
    CountFile(core, run, url, success, size);
}

Task<> FetchFiles(DownloaderCore& core, Run& run, std::shared_ptr<const FilePairs> files) {
    const ResourceList inside =
        co_await engine::RunOnPool([files, job = run.job] { return FilesInOutputDir(*files, job); });
    // The marks must be set before the first file is replaced, so that a run cut short leaves its
    // targets known as pending. If marking fails, nothing is fetched.
    if (!co_await core.MarkPending(run, inside)) co_return;
    co_await ExecuteForEach(run, run.fileProgress.total, [&core, &run, files](int index) {
        return DownloadFileWithSemaphore(core, run, (*files)[index].first, (*files)[index].second);
    });
}

}  // namespace

Task<> DownloadResources(DownloaderCore& core, ActiveRun& run, ResourceList resources,
                         Callback<void(bool)> onComplete) {
    if (resources.IsEmpty()) co_return Answer(onComplete, true);
    core.reporter.hasLoggedActiveCdnBases = false;
    core.InitializeCapacityMetrics(resources.TotalLength(), resources.Count());
    ShowStart(core, resources.Count());
    co_await FetchByPermits(core, *run, resources);
    if (run.HasEnded()) co_return;

    // Copied before the callback runs, so that the status below tells how the download itself
    // ended.
    const bool wasCancelled = run->shouldCancel;
    const bool success = ShowResult(core, *run);
    Answer(onComplete, success);
    // The callback may have ended the run, so it is checked a second time before the status goes
    // out.
    if (run.HasEnded()) co_return;
    const auto& statusChanged = core.surface.OnStatusChanged;
    if (success) {
        Notify(statusChanged, DownloadStatus::Completed, "下载完成");
    } else if (wasCancelled) {
        Notify(statusChanged, DownloadStatus::Cancelled, "下载已取消");
    } else {
        Notify(statusChanged, DownloadStatus::Failed, Format("有 {0} 个文件失败", run->fileProgress.failed));
    }
    core.reporter.UpdateUI();
}

Task<> DownloadResourcesCoroutine(DownloaderCore& core, ResourceList resources, Callback<void(bool)> onComplete) {
    // Answered before a run is created, so an empty list succeeds without one.
    if (resources.IsEmpty()) co_return Answer(onComplete, true);
    ActiveRun run(core, core.job);
    co_await DownloadResources(core, run, resources, std::move(onComplete));
}

Task<> RetryFailedFilesCoroutine(DownloaderCore& core, ResourceList records, Callback<void(bool)> onComplete) {
    // A record stays among the failed until its file is fetched, so a retry that is cut short forgets none.
    ActiveRun run(core, core.job);
    core.reporter.UpdateStatusText(Format("🔄 重试 {0} 个失败文件...", records.Count()));
    co_await DownloadResources(core, run, records, [&](bool success) {
        // Replaces the general text that ShowResult has just set, before the caller hears the
        // result.
        ShowRetryResult(core, *run);
        onComplete(success);
    });
}

Task<> DownloadFilesCoroutine(DownloaderCore& core, FilePairs files, Callback<void(bool)> onComplete) {
    if (files.empty()) co_return Answer(onComplete, true);
    ActiveRun run(core, core.job);
    ProgressReporter& reporter = core.reporter;
    core.resume.completedFiles.Clear();
    // The reporter and the run start from the same counts, and CountFile copies the run's counts
    // to the reporter after each file.
    reporter.fileProgress = run->fileProgress = {.total = static_cast<int>(files.size())};
    ShowStart(core, run->fileProgress.total);
    co_await FetchFiles(core, *run, std::make_shared<const FilePairs>(std::move(files)));
    if (run.HasEnded()) co_return;

    const bool success = ShowResult(core, *run);
    if (!run->shouldCancel) {
        Log("[HighSpeedBackgroundDownloader] ✅ 下载完成: 文件={0}/{1}, 字节={2}/{3}", run->fileProgress.success,
            run->fileProgress.total, FormatBytes(reporter.bytesDownloaded), FormatBytes(reporter.totalBytesToDownload));
        reporter.TriggerFinalProgressUpdate();
    }
    // Also done after a cancel or failures, so that the files which did arrive are recorded. It
    // comes before the notices, whose listeners thus find the records merged.
    co_await core.disk.Run([folder = PatchFolder(run->job.outputDir)] { folder.CollectAndMergeTempRecords(); });
    Notify(core.surface.OnDownloadCompleted, success);
    Answer(onComplete, success);
    reporter.UpdateUI();
}

}  // namespace lumbra::PatchDownloader
