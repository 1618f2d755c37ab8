/*
 * Keeps the set of finished file names in step with two kinds of record on disk: a progress file
 * in the output folder and a directory of temp records. Loading takes the names of the progress
 * file first and adds those of the temp records, while validation deletes records whose files are
 * missing and takes the missing names out again. The batches run through `_disk` and hand back
 * plain values, so `completedFiles` is changed only after an await has returned, not from the disk
 * work itself.
 */
#include "patch/flows/resume_store.h"

#include <algorithm>

#include "base/exception.h"
#include "base/files/files.h"
#include "framework/files/unix_path.h"
#include "patch/install/patch_folder.h"
#include "patch/install/pending_files.h"
#include "patch/install/temp_records.h"
#include "patch/log.h"
#include "patch/records/progress_data.h"
#include "patch/transfer/download_service.h"

namespace lumbra::PatchDownloader {
namespace {

using Paths = std::vector<std::string>;

constexpr size_t kRestoreBatch = 100;
constexpr size_t kValidateBatch = 50;

// An empty set stands for each case without usable names: no record, no list in it, another
// version or platform, or an exception. Only the mismatch deletes the file.
NameSet ReadProgressFile(const DownloadJob& job) try {
    const auto record = ProgressData::Read(job.ProgressFilePath());
    if (!record || !record->completedFiles) return {};
    if (!record->Matches(job.targetResv, job.platform)) {
        base::DeleteFile(job.ProgressFilePath());
        Log("🗑️ 版本不匹配，已删除旧的progress文件");
        return {};
    }
    Log("✅ 从progress文件恢复: {0} 个文件", record->completedFiles->size());
    return NameSet(*record->completedFiles);
} catch (const base::Exception& error) {
    LogWarning("⚠️ 无法加载progress文件: {0}", error.what());
    return {};
}

/// Absent after a logged failure.
std::optional<Paths> ListRecords() try { return TempRecords::List(); } catch (const base::IoError& error) {
    LogError("❌ 获取临时记录目录失败: {0}", error.what());
    return std::nullopt;
}

// The last slice may be short: of 250 paths, first 200 and count 100 end at min(250, 300) and give
// 50. `first` must not exceed the size.
Paths Slice(const Paths& paths, size_t first, size_t count) {
    return {paths.begin() + first, paths.begin() + std::min(paths.size(), first + count)};
}

struct Validation {
    int removed = 0;
    std::unordered_set<std::string> missingNames;

    // Stops at the first entry without a file and notes that name. A record that cannot be read is
    // invalid too, but adds no name.
    bool IsValid(const std::string& path, const PatchFolder& folder) try {
        for (const ResourceInfo& entry : DownloadService::ParseManifest(path)) {
            if (folder.HasFile(entry.name)) continue;
            missingNames.insert(entry.name);
            return false;
        }
        return true;
    } catch (const base::IoError& error) {
        LogWarning("⚠️ 校验临时记录失败 {0}: {1}", path, error.what());
        return false;
    }
};

Validation DeleteInvalidRecords(const Paths& paths, const PatchFolder& folder) {
    Validation validation;
    for (const std::string& path : paths) {
        // Deletion is tried for invalid records only, and `removed` counts those that really went.
        // The missing name is noted even if the record stays.
        if (!validation.IsValid(path, folder) && base::TryDeleteFile(path)) ++validation.removed;
    }
    return validation;
}

}  // namespace

std::string DownloadJob::ProgressFilePath() const { return UnixPath::Combine(outputDir, kProgressFileName); }

void ResumeStore::CheckResumableDownload(const DownloadJob& job) try {
    // Reset first and set again only after both sources were read, so an exception in between
    // leaves it false.
    hasResumableDownload = false;
    const auto record = ProgressData::Read(job.ProgressFilePath());
    const size_t names = record && record->completedFiles ? record->completedFiles->size() : 0;
    // `names > 0` also proves that `record` is present, so it must stay the first operand.
    const bool hasProgress = names > 0 && record->Matches(job.targetResv, job.platform);
    if (hasProgress)
        Log("🔄 检测到 progress 文件: 版本{0}, 平台{1}, {2}个文件已完成", job.targetResv, job.platform, names);

    const size_t records = TempRecords::List().size();
    if (records > 0) Log("🔄 检测到临时记录: {0}个文件记录", records);

    hasResumableDownload = hasProgress || records > 0;
    if (hasResumableDownload) Log("✅ 可恢复下载: Progress文件={0}, 临时记录={1}", hasProgress, records > 0);
} catch (const base::Exception& error) {
    LogWarning("⚠️ 检查恢复文件时出错: {0}", error.what());
}

void ResumeStore::SaveProgress(const DownloadJob& job) {
    // Names, count and job are copied now, because the lambdas run later, when `completedFiles`
    // may already have grown.
    _writer.Save(
        job.ProgressFilePath(),
        [names = completedFiles.Names(), job] { return ProgressData::JsonOf(names, job.targetResv, job.platform); },
        [count = completedFiles.Count(), job](const std::optional<Error>& error) {
            if (error) return LogWarning("⚠️ 无法保存进度: {0}", error->Message());
            Log("💾 进度已保存: 版本{0}, 平台{1}, 完成{2}个文件", job.targetResv, job.platform, count);
        });
}

void ResumeStore::DeleteProgressFile(const DownloadJob& job) {
    // Comes before the deletion, since a save still waiting could otherwise write the file again.
    _writer.Discard();
    base::DeleteFile(job.ProgressFilePath());
}

void ResumeStore::ClearProgress(const DownloadJob& job) try {
    DeleteProgressFile(job);
    completedFiles.Clear();
    hasResumableDownload = false;
    Log("🗑️ 下载进度已清除");
} catch (const base::IoError& error) {
    LogError("清除进度时出错: {0}", error.what());
}

void ResumeStore::DistrustUnflushedFiles(const DownloadJob& job) {
    // Handles its own IoError, so the pending files are marked even when the progress file cannot
    // be deleted.
    ClearProgress(job);
    try {
        PendingFiles(job.outputDir).MarkUnflushed();
    } catch (const base::IoError& error) {
        LogError("❌ 无法记录未落盘的待更新文件: {0}", error.what());
    }
}

Task<> ResumeStore::LoadProgressAsync(DownloadJob job, engine::CancelToken token) {
    // A save still under way would otherwise be missed by the read below.
    co_await WhenSaved();
    // Replaces the whole set; names that are in neither kind of record are lost.
    completedFiles = co_await _disk.Run([job] { return ReadProgressFile(job); });
    co_await RestoreProgressFromTempRecordsAsync(token);
    Log("📊 总计恢复进度: {0} 个文件已完成", completedFiles.Count());
}

Task<> ResumeStore::RestoreProgressFromTempRecordsAsync(engine::CancelToken token) {
    if (!base::FolderExists(TempRecords::GetTempRecordDirectory())) co_return Log("📋 没有临时记录需要恢复");
    const std::optional<Paths> paths = co_await _disk.Run(ListRecords);
    if (!paths) co_return;
    if (paths->empty()) co_return Log("📋 没有找到临时记录文件");

    const size_t total = paths->size();
    Log("🔄 开始恢复临时记录: {0} 个文件...", total);
    _reporter.UpdateStatusText(Format("恢复中断进度: 0/{0}", total));
    NameSet names;
    for (size_t done = 0; done < total; done += kRestoreBatch) {
        // Cancelling takes effect between batches and throws to the caller; names added by earlier
        // batches stay.
        token.ThrowIfCancelled();
        const auto entries =
            co_await _disk.Run([batch = Slice(*paths, done, kRestoreBatch)] { return TempRecords::Read(batch); });
        for (const ResourceInfo& entry : entries) {
            // Counted apart from `completedFiles`, which may already hold names from the progress
            // file.
            names.Add(entry.name);
            completedFiles.Add(entry.name);
        }
        _reporter.UpdateStatusText(Format("恢复中断进度: {0}/{1}", std::min(total, done + kRestoreBatch), total));
    }
    if (!names.IsEmpty()) {
        Log("🔄 从临时记录恢复进度: {0} 个文件已完成", names.Count());
        hasResumableDownload = true;
    }
    Log("[RestoreProgressFromTempRecordsAsync] ✅ 临时记录恢复完成");
}

Task<> ResumeStore::ValidateTempRecordsCoroutine(std::string outputDir) {
    const std::optional<Paths> paths = co_await _disk.Run(ListRecords);
    if (!paths || paths->empty()) co_return;

    const size_t total = paths->size();
    Log("🔍 开始校验临时记录: {0} 个文件...", total);
    _reporter.UpdateStatusText(Format("校验临时记录: 0/{0}", total));
    Validation all;
    for (size_t done = 0; done < total; done += kValidateBatch) {
        // Each batch fills a Validation of its own on the disk side, which is merged here after
        // the await, so the two sides share no set.
        Validation batch = co_await _disk.Run([batch = Slice(*paths, done, kValidateBatch), outputDir] {
            return DeleteInvalidRecords(batch, PatchFolder(outputDir));
        });
        all.removed += batch.removed;
        all.missingNames.merge(batch.missingNames);
        // Only full batches are shown: 120 records give 50/120 and 100/120, and then the closing
        // text.
        if (done + kValidateBatch <= total) {
            _reporter.UpdateStatusText(Format("校验临时记录: {0}/{1}", done + kValidateBatch, total));
        }
    }
    completedFiles.RemoveIf([&](const std::string& name) { return all.missingNames.contains(name); });
    if (all.removed > 0) Log("🗑️ 清理了 {0} 个无效的临时记录", all.removed);
    _reporter.UpdateStatusText("校验完成");
}

}  // namespace lumbra::PatchDownloader
