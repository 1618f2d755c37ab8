/*
 * Works out which files an output folder needs to reach a target version, then either prepares
 * them for a later start or, if none are needed, writes the final manifest. An analysis reads the
 * local state, fetches the target's manifest, selects the files and drops those pending ones whose
 * digest still holds. The plan grows inside one Analysis object, while restored progress and the
 * reporter's state live in the shared core. The three entry points at the end take the turn first
 * and hold it until they return, so that analyses and runs do not overlap.
 */
#include <algorithm>
#include <memory>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/files/integrity.h"
#include "engine/async/pool.h"
#include "engine/async/waits.h"
#include "engine/async/when.h"
#include "patch/flows/flows.h"
#include "patch/install/pending_files.h"
#include "patch/install/selection.h"
#include "patch/log.h"

namespace lumbra::PatchDownloader {
namespace {

// What one disk task found out about the installed version, so that IsInstalled can choose its
// branch from these values alone.
struct LocalState {
    /// Absent without a local manifest.
    std::optional<int> header;
    // Also set when the damage check has just marked files. A header equal to the target means
    // "installed" only while this is false.
    bool hasPendingFiles = false;
    /// The names of a damaged pending file were lost, so this many installed files are checked by their digest.
    std::optional<int> fullCheck;
    /// Files of the target that have gone or changed their length since it was installed.
    int damagedFiles = 0;
};

/// Marks the damaged files of an installed version pending. They are marked as of no version, so that the merge which
/// ends the repair drops their entries, and an entry whose file the target no longer lists is not looked for again.
int MarkDamagedFilesPending(const PatchFolder& folder) {
    std::vector<ResourceInfo> damaged = FindDamagedFiles(folder);
    // The temporary takes the name before the assignment overwrites the entry, so the name
    // survives and every other field falls back to its default.
    for (ResourceInfo& entry : damaged) entry = {.name = std::move(entry.name)};
    if (!damaged.empty()) PendingFiles(folder.OutputDir()).Add(damaged);
    return static_cast<int>(damaged.size());
}

LocalState ReadLocalState(const PatchFolder& folder, int target) {
    base::CreateFolder(folder.OutputDir());
    // Repair comes before the other steps because they add to and query the same pending records.
    const std::optional<int> fullCheck = PendingFiles::Repair(folder.OutputDir());
    const std::string path = folder.GetVersionStatusManifestPath();
    std::optional<int> header;
    if (base::FileExists(path)) header = DownloadService::GetManifestPatchVersion(path);
    // A header is usable only from 1 up to the target. With target 5, an absent header, 0 and 7
    // come here, while 3 and 5 do not. The marking has to stand before ExistIn below, or the state
    // would miss what it has just marked.
    if (!header || *header < 1 || *header > target) folder.MarkUnrecordedFilesPending();
    LocalState state{header, PendingFiles::ExistIn(folder.OutputDir()), fullCheck};
    // Otherwise the header alone would vouch for every file. The selection looks at them when it runs.
    if (header == target && !state.hasPendingFiles) {
        state.damagedFiles = MarkDamagedFilesPending(folder);
        state.hasPendingFiles = state.damagedFiles > 0;
    }
    return state;
}

// Handed back by value from the disk task. The caller replaces its plan and its completed names
// only after the whole selection has succeeded, so an exception leaves both as they were.
struct Selection {
    UpdatePlan plan;
    NameSet completedFiles;
};

// Works on its own copies of the plan and of the restored names, so nothing the coroutine holds is
// touched from the disk task.
Selection Select(UpdatePlan plan, const ResourceList& all, const NameList& restored, int localVersion) {
    const PatchFolder folder(plan.job.outputDir);
    NameSet completedFiles(restored.ToVector());
    // The version filter runs first, since the clearing of leftovers and the choice of missing
    // files both work from its result.
    plan.filteredResources = FilterResourcesByVersion(all, plan.version);
    folder.RemoveLeftoversAbove(plan.version, plan.filteredResources);
    plan.needDownloadResources = FilterExistingFilesWithTempRecords(folder, completedFiles, plan.filteredResources, all,
                                                                    localVersion, plan.version);
    return {std::move(plan), std::move(completedFiles)};
}

/// The pending entries among those to fetch whose file has the entry's length and whose entry has a digest to check it
/// by. A cut update may have left them whole.
std::vector<ResourceInfo> WorthChecking(const PatchFolder& folder, const ResourceList& needed) {
    const PendingFiles pending(folder.OutputDir());
    std::vector<ResourceInfo> candidates;
    // Without candidates KeepIntactPendingFiles leaves the plan alone, so each pending file in it
    // is fetched again.
    if (pending.IsUnflushed()) return candidates;
    for (const ResourceInfo& resource : needed) {
        // A manifest digest may be wrapped in quotes. They are stripped only for this test, and
        // the candidate keeps the digest as it was listed.
        if (!pending.Contains(resource.name) || !base::IsMd5Hex(base::Trim(resource.hash, "\"'"))) continue;
        // The length is compared first because it costs far less than reading the whole file. An
        // entry of length 0 is never a candidate and is simply fetched.
        if (resource.length > 0 && folder.FileSizeOf(resource.name) == resource.length) candidates.push_back(resource);
    }
    return candidates;
}

/// The names of the candidates whose files hold their digests, read in slices side by side on the pool.
Task<std::unordered_set<std::string>> IntactAmong(PatchFolder folder, std::vector<ResourceInfo> candidates) {
    constexpr size_t kSlices = 4;
    const auto shared = std::make_shared<const std::vector<ResourceInfo>>(std::move(candidates));
    // Slices interleave by index. Ten candidates give four slices: 0, 4, 8, then 1, 5, 9, then 2,
    // 6 and then 3, 7. Three candidates give three slices of one file, and none gives no slice at
    // all.
    const size_t slices = std::min(kSlices, shared->size());
    // Deliberately char and not bool: std::vector<bool> packs neighbours into one word, so slices
    // writing side by side would race. Here each element is a memory location of its own, written
    // by one slice.
    const auto isIntact = std::make_shared<std::vector<char>>(shared->size());
    std::vector<Task<>> checks;
    for (size_t first = 0; first < slices; ++first) {
        // Each task holds its own share of both vectors, so they live until the last task is done
        // with them.
        checks.push_back(engine::RunOnPool([folder, shared, isIntact, first, slices] {
            for (size_t i = first; i < shared->size(); i += slices) (*isIntact)[i] = folder.HasIntactFile((*shared)[i]);
        }));
    }
    // The flags may be read only after all slices have ended.
    co_await engine::WhenAll(std::move(checks));
    std::unordered_set<std::string> names;
    for (size_t i = 0; i < shared->size(); ++i) {
        if ((*isIntact)[i]) names.insert((*shared)[i].name);
    }
    co_return names;
}

/// One analysis of a target version. Everything that grows with the number of files is done on the pool.
class Analysis {
public:
    // Raises the core's epoch and keeps the new value in the plan. FinishWithoutFiles later
    // compares the two to see whether the plan is still the latest.
    explicit Analysis(DownloaderCore& core) : _core(core), _plan{.job = core.job, .epoch = ++core.epoch} {}

    /// Absent after a logged failure.
    Task<std::optional<UpdatePlan>> Run(std::string patchVersion) {
        Log("[HighSpeedBackgroundDownloader] 🔍 开始分析版本 {0} 的下载容量", patchVersion);
        _plan.version = ParseVersionToInt(patchVersion);
        // A version that parses to 0 or less is treated as malformed, before the disk or the
        // network is touched.
        if (_plan.version <= 0) {
            LogError("[HighSpeedBackgroundDownloader] 版本号格式错误: {0}", patchVersion);
            co_return std::nullopt;
        }
        try {
            // The plan goes back with both resource lists still empty, which the callers read as a
            // success with nothing to fetch.
            if (co_await IsInstalled()) co_return _plan;
            const std::optional<ResourceList> all = co_await FetchManifest();
            if (!all) co_return std::nullopt;
            co_await SelectFrom(*all);
            co_return _plan;
        } catch (const std::exception& error) {
            // The error that Downgrade rethrows ends here as an absent plan, so callers have a
            // single kind of failure to handle.
            LogError("[HighSpeedBackgroundDownloader] 版本分析异常: {0}", error.what());
            co_return std::nullopt;
        }
    }

private:
    [[nodiscard]] PatchFolder Folder() const { return PatchFolder(_plan.job.outputDir); }

    /// Compares the target with the local manifest, and clears away what lies above it.
    Task<bool> IsInstalled() {
        const int target = _plan.version;
        _core.SweepOutputDir();
        const LocalState local =
            co_await _core.disk.Run([folder = Folder(), target] { return ReadLocalState(folder, target); });
        if (!local.header) {
            if (local.fullCheck)
                LogWarning("[HighSpeedBackgroundDownloader] ⚠️ 待更新记录已损坏，且没有本地清单，按摘要校验已有文件");
            // Without a manifest the temp records supply the local version. It is not compared
            // with the target; the selection takes it as it is.
            _localVersion = co_await _core.disk.Run([folder = Folder()] { return folder.RecoverFromTempRecords(); });
            co_return false;
        }
        _localVersion = *local.header;
        if (local.fullCheck) {
            LogWarning("[HighSpeedBackgroundDownloader] ⚠️ 待更新记录已损坏，按摘要校验全部 {0} 个已安装文件",
                       *local.fullCheck);
        }
        // _localVersion keeps the unusable header, and the target's manifest is fetched and
        // selected from as usual.
        if (_localVersion < 1) {
            LogWarning("[HighSpeedBackgroundDownloader] ⚠️ 无法读取本地清单版本，将进行全量下载");
            co_return false;
        }

        Log("[HighSpeedBackgroundDownloader] 📋 本地清单版本: PatchVer={0}", _localVersion);
        // With target 5, a header of 7 is cleaned down to 5, and 3 just goes on to the update. A
        // header of 5 with damaged or pending files is checked again, and only 5 with neither ends
        // the analysis here. A downgrade still returns false, so the files of the target are
        // examined after it.
        if (target < _localVersion) {
            co_await Downgrade();
        } else if (target > _localVersion) {
            Log("[HighSpeedBackgroundDownloader] 📊 本地版本 {0} < 目标版本 {1}, 需要更新", _localVersion, target);
        } else if (local.damagedFiles > 0) {
            Log("[HighSpeedBackgroundDownloader] 📊 本地版本 {0} 有 {1} 个文件缺失或长度不符，重新校验", target,
                local.damagedFiles);
        } else if (local.hasPendingFiles) {
            Log("[HighSpeedBackgroundDownloader] 📊 上次更新未完成，重新校验版本 {0}", target);
        } else {
            Log("[HighSpeedBackgroundDownloader] ✅ 本地版本 {0} 等于目标版本 {1}, 无需下载", _localVersion, target);
            co_return true;
        }
        co_return false;
    }

    Task<> Downgrade() {
        const int target = _plan.version;
        _core.reporter.UpdateStatusText(Format("清理版本 {0} → {1} 的高版本资源...", _localVersion, target));
        Log("[HighSpeedBackgroundDownloader] 🔻 检测到降级需求: 本地版本 {0} → 目标版本 {1}，正在清理高版本资源",
            _localVersion, target);
        try {
            co_await _core.CleanVersionStatusManifest(_plan.job.outputDir, target);
        } catch (const base::IoError& error) {
            // The newer files are still there, so the analysis must not go on to report success.
            LogWarning("[HighSpeedBackgroundDownloader] ⚠️ 读取本地版本状态失败: {0}", error.what());
            throw;
        }
        // Set only after the cleaning has succeeded, so that the selection starts from the version
        // the folder has now been brought down to.
        _localVersion = target;
    }

    Task<std::optional<ResourceList>> FetchManifest() {
        const std::string path = Folder().GetVersionAnalysisManifestPath();
        if (!co_await _core.downloadService->FetchManifest(_plan.job.platform, _plan.version, _plan.job.outputDir)) {
            LogError("[HighSpeedBackgroundDownloader] 清单下载失败");
            co_return std::nullopt;
        }
        // A fetch that reports success is not taken as proof that the file is there.
        if (!base::FileExists(path)) {
            LogError("[HighSpeedBackgroundDownloader] 清单文件不存在");
            co_return std::nullopt;
        }
        try {
            co_return co_await _core.disk.Run([path] { return ResourceList(DownloadService::ParseManifest(path)); });
        } catch (const base::IoError& error) {
            LogError("[HighSpeedBackgroundDownloader] 清单解析失败: {0}", error.what());
            co_return std::nullopt;
        }
    }

    Task<> RestoreProgress() {
        Log("[HighSpeedBackgroundDownloader] 🔄 分析前先恢复进度...");
        _core.reporter.UpdateStatusText("恢复中断进度中...");
        // Fills completedFiles, whose names SelectFrom hands to the selection, so it must be
        // finished before that.
        co_await _core.resume.LoadProgressAsync(_plan.job);
        Log("[HighSpeedBackgroundDownloader] ✅ 进度恢复完成: {0} 个文件已完成", _core.resume.completedFiles.Count());
        _core.reporter.UpdateStatusText("开始分析版本...");
        co_await engine::NextFrame();
    }

    Task<> SelectFrom(ResourceList all) {
        // Read once, because the setting could change during the waits below and the closing text
        // must tell what was really done.
        const bool restores = _core.surface.enableResume;
        if (restores) co_await RestoreProgress();

        NameSet& completedFiles = _core.resume.completedFiles;
        // The task gets copies of the plan, the names and the local version, since this coroutine
        // is suspended while it runs.
        Selection selection =
            co_await _core.disk.Run([plan = _plan, all, restored = completedFiles.Names(), local = _localVersion] {
                return Select(plan, all, restored, local);
            });
        _plan = std::move(selection.plan);
        completedFiles = std::move(selection.completedFiles);
        // Must come before the totals are taken. If 10 files are selected and 3 of them prove
        // intact, progress is set up for 7 files and their bytes.
        co_await KeepIntactPendingFiles();

        const int files = _plan.needDownloadResources.Count();
        const int64_t bytes = _plan.needDownloadResources.TotalLength();
        _core.InitializeCapacityMetrics(bytes, files);
        Log("[AnalyzeVersionCapacityCoroutine] 📊 设置进度总数: progress.total = {0}", files);
        _core.reporter.UpdateStatusText(
            restores ? Format("分析完成: 已恢复 {0} 个，需下载 {1} 个", completedFiles.Count(), files)
                     : Format("分析完成: 需下载 {0} 个文件", files));
        Log("[HighSpeedBackgroundDownloader] ✅ 版本分析完成");
        Log("[HighSpeedBackgroundDownloader] 📊 需要下载: {0} 个文件", files);
        Log("[HighSpeedBackgroundDownloader] 📦 总容量: {0}", FormatAnalysisFileSize(bytes));
        Log("[HighSpeedBackgroundDownloader] 🎯 版本范围: 1 ~ {0}", _plan.version);
        co_await engine::NextFrame();
    }

    /// A file that a cut update left whole costs no second fetch. Its name alone proves nothing, so its digest decides.
    Task<> KeepIntactPendingFiles() {
        // Sorts in two stages: a check of names, digest format and lengths picks candidates, and
        // only those are read in full.
        std::vector<ResourceInfo> candidates = co_await _core.disk.Run(
            [folder = Folder(), needed = _plan.needDownloadResources] { return WorthChecking(folder, needed); });
        if (candidates.empty()) co_return;
        const size_t checked = candidates.size();
        const std::unordered_set<std::string> intact = co_await IntactAmong(Folder(), std::move(candidates));
        Log("[HighSpeedBackgroundDownloader] 🔍 摘要校验待更新文件: {0} 个，完好 {1} 个，不再下载", checked,
            intact.size());
        if (intact.empty()) co_return;
        std::vector<ResourceInfo> rest;
        for (const ResourceInfo& resource : _plan.needDownloadResources) {
            if (!intact.contains(resource.name)) rest.push_back(resource);
        }
        // Intact files leave only the list to fetch. They stay in filteredResources, so the final
        // merge still gets them, and their pending marks are not changed here.
        _plan.needDownloadResources = std::move(rest);
    }

    DownloaderCore& _core;
    UpdatePlan _plan;
    // Stays -1 until IsInstalled has read the header or the temp records, which happens before the
    // selection uses it.
    int _localVersion = -1;
};

/// Waits until no other analysis and no run is under way.
Task<engine::Semaphore::Permit> TakeTurn(DownloaderCore& core) {
    // The turn is taken before the wait for the run, so later analyses queue up behind this one.
    // The other way round, several could see the same run end and go on together.
    auto turn = co_await core.analysisTurn.Acquire();
    co_await core.WhenNoRunIsActive();
    co_return std::move(turn);
}

Task<std::optional<UpdatePlan>> AnalyzeAndReport(DownloaderCore& core, std::string patchVersion,
                                                 AnalysisCallback onComplete) {
    Analysis analysis(core);
    const std::optional<UpdatePlan> plan = co_await analysis.Run(std::move(patchVersion));
    // A failed analysis reports false with 0 bytes and 0 files.
    const ResourceList needed = plan ? plan->needDownloadResources : ResourceList();
    // The callback hears the result before the caller prepares tasks or writes the final manifest.
    engine::Guarded([&] { onComplete(plan.has_value(), needed.TotalLength(), needed.Count()); });
    co_return plan;
}

void LogStart(const std::string& patchVersion, bool autoStartDownload) {
    Log("[HighSpeedBackgroundDownloader] 🔍 开始分析版本 {0} (autoStartDownload={1})", patchVersion, autoStartDownload);
}

void LogFailure() { LogError("[HighSpeedBackgroundDownloader] 版本分析失败，停止下载流程"); }

Task<> FinishWithoutFiles(DownloaderCore& core, UpdatePlan plan) {
    Log("[HighSpeedBackgroundDownloader] 没有需要下载的文件，下载流程完成");
    FinalMerge merge{.filteredResources = plan.filteredResources};
    // If the epoch has moved on since the analysis, examinedVersion stays unset, so the merge is
    // not told that this version was examined.
    if (plan.epoch == core.epoch) merge.examinedVersion = plan.version;
    co_await core.GenerateFinalManifestAndCleanup(plan.job.outputDir, std::move(merge));
    Log("[HighSpeedBackgroundDownloader] ✅ 所有文件已存在，本地版本文件已生成");
}

void Prepare(DownloaderCore& core, const UpdatePlan& plan) {
    Log("[HighSpeedBackgroundDownloader] 📦 准备下载任务: {0} 个文件, {1} 字节", plan.needDownloadResources.Count(),
        plan.needDownloadResources.TotalLength());
    const int tasks = PrepareDownloadTasks(core, plan);
    // The tasks are already prepared when the event is raised, so its handlers can act on them. A
    // handler that throws is logged and leaves them in place.
    try {
        core.surface.OnDownloadPrepared.Raise();
    } catch (const std::exception& error) {
        LogError("[HighSpeedBackgroundDownloader] ❌ OnDownloadPrepared 回调异常: {0}", error.what());
    }
    Log("[HighSpeedBackgroundDownloader] ✅ 版本分析完成，已准备 {0} 个下载任务，等待玩家确认", tasks);
}

}  // namespace

Task<> AnalyzeVersionCapacityCoroutine(DownloaderCore& core, std::string patchVersion, AnalysisCallback onComplete) {
    // The result needs a name: an unnamed permit would be destroyed at the end of this statement,
    // before the analysis has begun.
    const auto turn = co_await TakeTurn(core);
    co_await AnalyzeAndReport(core, std::move(patchVersion), std::move(onComplete));
}

Task<> AnalyzeAndDownloadAsyncInternal(DownloaderCore& core, std::string patchVersion,
                                       AnalysisCallback onAnalysisComplete, bool autoStartDownload) {
    LogStart(patchVersion, autoStartDownload);
    const auto turn = co_await TakeTurn(core);
    // Earlier tasks and progress are cleared only once the turn is held. Done before that, it
    // could wipe the state of a run still under way.
    core.DiscardPreparedTasks();
    core.reporter.ResetProgressState();

    const auto plan = co_await AnalyzeAndReport(core, std::move(patchVersion), std::move(onAnalysisComplete));
    if (!plan) co_return LogFailure();
    // Success has two endings: an empty list writes the final manifest at once, any other list is
    // only prepared and waits for a start.
    if (plan->needDownloadResources.IsEmpty()) co_return co_await FinishWithoutFiles(core, *plan);
    Prepare(core, *plan);
}

// Differs from AnalyzeAndDownloadAsyncInternal in that it neither clears earlier tasks nor
// prepares new ones.
Task<> AnalyzeAndDownloadCoroutine_Old(DownloaderCore& core, std::string patchVersion,
                                       AnalysisCallback onAnalysisComplete, bool autoStartDownload) {
    LogStart(patchVersion, autoStartDownload);
    const auto turn = co_await TakeTurn(core);
    const auto plan = co_await AnalyzeAndReport(core, std::move(patchVersion), std::move(onAnalysisComplete));
    if (!plan) co_return LogFailure();
    if (!plan->needDownloadResources.IsEmpty())
        co_return Log("[HighSpeedBackgroundDownloader] 版本分析完成，等待手动启动下载");
    co_await FinishWithoutFiles(core, *plan);
    // Raised only when nothing had to be fetched, hence the zeros, and only after the final
    // manifest step has ended.
    Notify(core.surface.OnVersionAnalysisCompleted, true, int64_t{0}, 0);
}

}  // namespace lumbra::PatchDownloader
