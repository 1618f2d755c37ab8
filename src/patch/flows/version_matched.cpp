/*
 * Runs a whole update to one version: it obtains and parses the manifest, picks the files to
 * fetch, downloads them and merges the result into the local manifest. A flow object carries the
 * targets and the merge data from step to step, while the counts and failed names live in the run
 * and are read back when the workers are done. Each step reports its own exceptions and returns an
 * empty or false result, so the driving method only decides whether to go on. Since awaits and
 * status changes can let the run end, that is checked again after them.
 */
#include "base/exception.h"
#include "base/files/files.h"
#include "base/text/strings.h"
#include "patch/flows/flows.h"
#include "patch/install/selection.h"
#include "patch/log.h"
#include "patch/records/manifest_text.h"
#include "patch/transfer/fetch.h"

namespace lumbra::PatchDownloader {
namespace {

// Given to each mirror's request, so the waits can add up over several mirrors.
constexpr int kManifestTimeoutSeconds = 30;

/// Asks only the development mirrors, whatever was set with `SetCdnSources`, and only their "Patches" folder.
Task<bool> DownloadManifestFromCDN(DownloaderCore& core, DownloadJob job, std::string outputPath) {
    if (!core.downloadService) co_return false;
    // Held by value, because the loop awaits between its steps.
    const std::vector<std::string> mirrors = core.downloadService->versionInfo.Cdn();
    for (const std::string& mirror : mirrors) {
        const std::string url =
            Format("{0}/{1}/Patches/{2}/{3}", mirror, job.platform, job.targetResv, kRemoteManifestName);
        Log("🔗 下载清单: {0}", url);
        // The first mirror that delivers ends the search; the later ones are not asked.
        if (co_await DownloadService::FetchManifestFile(url, outputPath, kManifestTimeoutSeconds)) {
            co_return true;
        }
    }
    co_return false;
}

/// A failure only leaves the older fetch to make the copy, unless a stale one is in its way. Throws IoError then.
void CopyManifest(const std::string& from, const std::string& to) try {
    base::CopyFile(from, to);
} catch (const base::IoError&) {
    // With no file left at `to`, ObtainManifest sees that the copy is missing and turns to the
    // mirrors instead of parsing an old manifest.
    base::DeleteFile(to);
}

/// The update in one call: manifest, selection, one worker for each file, and the merge.
class VersionMatchedFlow {
public:
    // The run starts from `core.job` as it is now, so the target version must be set before the
    // flow is constructed.
    explicit VersionMatchedFlow(DownloaderCore& core)
        : _core(core), _reporter(core.reporter), _run(core, core.job), _folder(core.job.outputDir) {}

    Task<> Run(bool skipManifestDownload) {
        _core.SetStatus(DownloadStatus::Starting, "开始下载");
        if (_run.HasEnded()) co_return;
        const std::optional<ResourceList> all = co_await ReadManifest(skipManifestDownload);
        // Both steps have shown their own error text by then, so only the display is refreshed.
        if (!all || !co_await Prepare(*all)) co_return _reporter.UpdateUI();

        // Without targets the download is skipped but Settle still runs, so the final manifest is
        // written even when nothing had to be fetched.
        if (!_targets.IsEmpty() && !_run->shouldCancel) {
            _core.SetStatus(DownloadStatus::Downloading, "下载中");
            if (_run.HasEnded()) co_return;
            _core.StartSpeedUpdates();
            // Returns once each target is counted as a success or failure, or the run is
            // cancelled; its workers are stopped by then.
            co_await FetchByPermits(_core, *_run, _targets);
            _core.StopSpeedUpdates();
        }
        if (!_run.HasEnded()) co_await Settle();
        if (_run.HasEnded()) co_return;

        _run.End();
        _core.currentStatus = DownloadStatus::Idle;
        // Looks at the disk again, because the merge may have removed records, while a cancelled
        // run leaves its own behind.
        _core.CheckResumableDownload();
        _reporter.UpdateUI();
    }

private:
    [[nodiscard]] const DownloadJob& Job() const { return _run->job; }

    /// The path of the target's manifest; absent after a reported failure.
    Task<std::optional<std::string>> ObtainManifest(bool skipManifestDownload) {
        const std::string fetched = _folder.GetVersionAnalysisManifestPath();
        if (skipManifestDownload) {
            Log("[HighSpeedBackgroundDownloader] 跳过清单下载，使用已存在的清单文件");
            if (base::FileExists(fetched)) co_return fetched;
            _reporter.UpdateStatusText("❌ 清单文件不存在");
            LogError("[HighSpeedBackgroundDownloader] 清单文件不存在: {0}", fetched);
            co_return std::nullopt;
        }

        _reporter.UpdateStatusText("📥 下载清单文件中...");
        // The mirrors below are asked only when this fetch succeeded and yet no copy stands at
        // `path`. If the fetch itself fails, the method gives up.
        if (co_await _core.downloadService->FetchManifest(Job().platform, Job().targetResv, Job().outputDir)) {
            const std::string path = _folder.GetManifestPath(Job().platform);
            co_await _core.disk.Run([fetched, path] { CopyManifest(fetched, path); });
            if (base::FileExists(path)) co_return path;
            _reporter.UpdateStatusText("📥 清单文件不存在，先下载清单...");
            if (co_await DownloadManifestFromCDN(_core, Job(), path)) co_return path;
        }
        _reporter.UpdateStatusText("❌ 清单下载失败");
        co_return std::nullopt;
    }

    Task<std::optional<ResourceList>> ReadManifest(bool skipManifestDownload) try {
        const std::optional<std::string> path = co_await ObtainManifest(skipManifestDownload);
        if (!path) co_return std::nullopt;
        if (skipManifestDownload) {
            // Only a stored manifest needs this check. With a header of 11 and a target of 12 the
            // flag turns false, and Prepare then leaves `examinedVersion` unset.
            const int header =
                co_await _core.disk.Run([path] { return DownloadService::GetManifestPatchVersion(*path); });
            _isManifestOfTarget = header == Job().targetResv;
        }
        co_return co_await _core.disk.Run([path] { return ResourceList(DownloadService::ParseManifest(*path)); });
    } catch (const std::exception& error) {
        _reporter.UpdateStatusText(base::Concat("❌ 清单解析失败: ", error.what()));
        LogError("Manifest parse error: {0}", base::Describe(error));
        co_return std::nullopt;
    }

    Task<bool> Prepare(ResourceList all) try {
        co_await _core.CleanVersionStatusManifest(Job().outputDir, Job().targetResv);
        // Leftovers are removed before the choice, so that the targets are chosen from the folder
        // as it will stay. The count passed on is that of the unfiltered manifest.
        _targets = co_await _core.disk.Run([folder = _folder, all, version = Job().targetResv] {
            const ResourceList kept = FilterResourcesByVersion(all, version);
            folder.RemoveLeftoversAbove(version, kept);
            return ResourceList(ChooseDownloadTargets(folder, kept, all.Count(), version));
        });
        co_await DiscardResumeRecords();
        // The default for a run without a prepared analysis; TakeOver replaces the whole value,
        // `examinedVersion` included.
        _merge = {.filteredResources = _targets};
        if (_isManifestOfTarget) _merge.examinedVersion = Job().targetResv;
        const bool wasPrepared = _core.analyzedContent.has_value();
        if (wasPrepared) TakeOver(*_core.analyzedContent);
        // Must follow TakeOver, which can still exchange the targets that are counted here.
        SetUpCounters(wasPrepared ? "DownloadVersionMatched(Prepared)" : "DownloadVersionMatched");
        co_return true;
    } catch (const std::exception& error) {
        _reporter.UpdateStatusText(base::Concat("❌ 准备下载时发生异常: ", error.what()));
        LogError("Download preparation error: {0}", base::Describe(error));
        co_return false;
    }

    /// Every target is fetched again and no other name matters, so the records are only counted for the log.
    Task<> DiscardResumeRecords() {
        NameSet& completedFiles = _core.resume.completedFiles;
        if (!_core.surface.enableResume) {
            completedFiles.Clear();
            co_return Log("[HighSpeedBackgroundDownloader] 全新下载模式: 清空下载记录");
        }
        co_await _core.resume.LoadProgressAsync(Job());
        Log("[HighSpeedBackgroundDownloader] 断点续传模式: 已完成 {0} 个文件", completedFiles.Count());
        // The exchange empties `completedFiles` before the pool starts, so from here on it gathers
        // only what this run finishes. The lambda owns the old names and a copy of the targets,
        // and the set of views points into that copy.
        co_await engine::RunOnPool([names = std::exchange(completedFiles, {}), targets = _targets]() mutable {
            std::unordered_set<std::string_view, base::CaselessHash, base::CaselessEqual> forceRedownloadNames;
            for (const ResourceInfo& target : targets) forceRedownloadNames.insert(target.name);
            // Splits the old names for the log: of 10 names with 4 among the targets, 4 are
            // reported as forced and the other 6 as unrelated.
            const int forced =
                names.RemoveIf([&](const std::string& name) { return forceRedownloadNames.contains(name); });
            if (forced > 0) Log("[HighSpeedBackgroundDownloader] ♻️ 因版本/校验变化移除 {0} 个断点记录", forced);
            if (!names.IsEmpty())
                Log("[HighSpeedBackgroundDownloader] 🔄 清理无关的断点记录: 移除 {0} 个文件", names.Count());
        });
    }

    /// A prepared analysis decides what is fetched. It vouches for the rest only if it is of this job and still fresh.
    void TakeOver(const UpdatePlan& plan) {
        _targets = plan.needDownloadResources;
        // A plan of epoch 6 is fresh for run 7 but not for run 8, as something else has begun in
        // between. A plan that is not fresh still supplies the targets, but the merge then gets no
        // examined version.
        const bool isFresh = plan.epoch + 1 == _run->epoch && plan.version == Job().targetResv &&
                             plan.job.outputDir == Job().outputDir && plan.job.platform == Job().platform;
        _merge = isFresh ? FinalMerge{plan.filteredResources, {}, plan.version} : FinalMerge{_targets};
    }

    void SetUpCounters(std::string_view reason) {
        const int count = _targets.Count();
        const int64_t bytes = _targets.TotalLength();
        // The other counts become zero. BeginResources later sets only `fileProgress`, so the
        // total that Count checks `progress.current` against has to be set here.
        _reporter.progress = _reporter.fileProgress = {.total = count};
        Log("[DownloadVersionMatchedCoroutine] 📊 设置进度总数: progress.total = {0} (downloadTargets.Count)", count);
        Log("[HighSpeedBackgroundDownloader] 初始化进度: 0/{0}", count);
        _core.SetTotalBytes(bytes, reason);
        Log("[HighSpeedBackgroundDownloader] Total bytes to download: {0} ({1:F2}GB)", bytes,
            static_cast<float>(bytes) / 1024 / 1024 / 1024);
        Log("[HighSpeedBackgroundDownloader] Files to download: {0}/{0} (已排除 0 个已下载文件)", count);
        // Only resets the queue display and logs here; FetchByPermits assigns the queues itself,
        // by index modulo `kMaxQueues`.
        DistributeResourcesToQueues(_core, _targets);
        _reporter.UpdateStatusText(Format("📦 准备下载 {0} 个文件...", count));
        _reporter.UpdateUI();
    }

    Task<> Settle() try {
        const FileCounts counts = _run->fileProgress;
        // A cancelled run skips the merge and keeps its progress file and temp records, so that it
        // can be resumed.
        if (_run->shouldCancel) {
            _reporter.UpdateStatusText("⏹️ 下载已取消");
            _core.SetStatus(DownloadStatus::Cancelled, "下载已取消");
        } else {
            co_await Conclude(counts.failed);
        }
        Log("📊 下载统计: 成功 {0}, 失败 {1}, 总计 {2}", counts.success, counts.failed, _targets.Count());
    } catch (const std::exception& error) {
        _reporter.UpdateStatusText(base::Concat("❌ 下载后处理异常: ", error.what()));
        LogError("Download finalization error: {0}", base::Describe(error));
    }

    Task<> Conclude(int failed) {
        // Failures change the status and write a list, but the merge still runs, so the files that
        // did arrive are recorded.
        if (failed > 0) {
            _reporter.UpdateStatusText(Format("⚠️ 下载完成，但有 {0} 个文件失败", failed));
            _core.SetStatus(DownloadStatus::Failed, Format("有 {0} 个文件失败", failed));
            co_await _core.disk.Run(_core.FailedFilesListWriter(Job()));
        } else {
            _reporter.UpdateStatusText("✅ 下载完成!");
            _core.SetStatus(DownloadStatus::Completed, "下载完成");
        }
        _merge.failedNames = std::move(_run->failedNames);
        // A changed epoch means that other work has begun since this run started, so the merge may
        // no longer state that the target version was examined.
        if (_core.epoch != _run->epoch) _merge.examinedVersion.reset();
        co_await _core.GenerateFinalManifestAndCleanup(Job().outputDir, std::move(_merge));
        Log("[HighSpeedBackgroundDownloader] ✅ 下载完全完成，本地版本文件已生成，临时记录已清理");
        // Deleted only after the merge: if that throws, Settle reports it and the progress file is
        // still there.
        if (_core.surface.enableResume) _core.resume.DeleteProgressFile(Job());
        _reporter.TriggerFinalProgressUpdate();
    }

    DownloaderCore& _core;
    ProgressReporter& _reporter;
    ActiveRun _run;
    PatchFolder _folder;
    /// A stored manifest may be that of another version, and cannot show then that the target is whole.
    bool _isManifestOfTarget = true;
    // Chosen by Prepare, perhaps replaced by TakeOver, and only read once the download starts.
    ResourceList _targets;
    // Filled in Prepare, completed with the failed names in Conclude and moved away there, so it
    // serves one merge.
    FinalMerge _merge;
};

}  // namespace

Task<std::optional<std::string>> DownloadManifestCoroutine(DownloaderCore& core, DownloadJob job) {
    core.reporter.UpdateStatusText("📥 下载清单文件中...");
    const std::string outputPath = PatchFolder(job.outputDir).GetManifestPath(job.platform);
    const bool success = co_await DownloadManifestFromCDN(core, job, outputPath);
    core.reporter.UpdateStatusText(success ? "✅ 清单下载成功" : "❌ 清单下载失败");
    co_return success ? std::optional(outputPath) : std::nullopt;
}

Task<> DownloadVersionMatchedCoroutine(DownloaderCore& core, int targetVersion, bool skipManifestDownload) {
    // Comes before the change to `core.job`, so an earlier run has ended by the time the target
    // moves.
    co_await core.WhenNoRunIsActive();
    Log("[DownloadVersionMatchedCoroutine] 🚀 开始下载流程 (targetVersion={0}, skipManifestDownload={1})",
        targetVersion, skipManifestDownload);
    // Zero or a negative number keeps the target that is already set.
    if (targetVersion > 0) core.job.targetResv = targetVersion;
    VersionMatchedFlow flow(core);
    co_await flow.Run(skipManifestDownload);
}

}  // namespace lumbra::PatchDownloader
