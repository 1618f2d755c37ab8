#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/json.h"
#include "base/time/date_time.h"
#include "patch_lab/managers/background_download_coroutine.h"
#include "patch_lab/managers/resume_file.h"
#include "patch_lab/managers/run_texts.h"

namespace lumbra::PatchDownloader {
namespace {

using base::Concat;
using Manager = BackgroundDownloadCoroutine;
using SavedProgress = ProgressData;

/// Unlike the other managers, this one takes no missing value for a match.
bool IsOfJob(const SavedProgress& saved, const DownloadConfig& job) {
    return saved.platform == job.platform && saved.targetVersion == job.targetVersion;
}

}  // namespace

std::string Manager::ProgressData::ToJson() const {
    base::Json record;
    record["platform"] = platform;
    record["targetVersion"] = targetVersion;
    record["completedFiles"] = completedFiles;
    record["timestamp"] = timestamp;
    return base::WriteJson(record, 4);
}

std::string Manager::GetProgressFilePath(const DownloadConfig& job) {
    return base::JoinPath(job.outputDir, ProgressFileNameOf(job));
}

void Manager::CheckResumableDownload() try {
    _hasResumableDownload = false;
    if (!enableResume) return;
    const DownloadConfig job = Job();
    const auto saved = SavedProgress::Read(GetProgressFilePath(job));
    if (!saved || !saved->completedFiles || saved->completedFiles->empty()) return;
    if (!IsOfJob(*saved, job)) return LogWarning("🚫 进度文件版本/平台不匹配，无法恢复");
    _hasResumableDownload = true;
    LogDebug(RunTexts::Resumable(job, saved->completedFiles->size()));
    DownloadEvents::TriggerResumableStateChanged(true);
} catch (const std::exception& error) {
    LogWarning(Concat("检查恢复文件时出错: ", error.what()));
}

void Manager::LoadProgress(const DownloadConfig& job) try {
    const std::string path = GetProgressFilePath(job);
    if (std::exchange(_completedFilesOwner, path) != path) _completedFiles.Clear();
    if (!job.enableResume) return;
    const auto saved = SavedProgress::Read(path);
    if (!saved || !saved->completedFiles || !IsOfJob(*saved, job)) return;
    _completedFiles = NameSet(*saved->completedFiles);
    LogDebug(Format("📂 进度已加载: {0} 个文件已完成", _completedFiles.Count()));
} catch (const std::exception& error) {
    LogError(Concat("加载进度时出错: ", error.what()));
    _completedFiles.Clear();
}

void Manager::SaveProgress(const DownloadConfig& job) const try {
    if (!job.enableResume) return;
    const ProgressData record{job.platform, job.targetVersion, _completedFiles.Names().ToVector(),
                              base::DateTime::Now().ToString("yyyy-MM-dd HH:mm:ss")};
    base::ReplaceFile(GetProgressFilePath(job), record.ToJson(), base::Flush::Deferred);
    LogDebug(Format("💾 进度已保存: {0} 个文件", _completedFiles.Count()));
} catch (const std::exception& error) {
    LogError(Concat("保存进度时出错: ", error.what()));
}

void Manager::ClearProgress(const DownloadConfig& job) try {
    if (const std::string path = GetProgressFilePath(job); base::FileExists(path)) {
        base::DeleteFile(path);
        LogDebug("🗑️ 进度文件已清除");
    }
    _completedFiles.Clear();
    _hasResumableDownload = false;
    DownloadEvents::TriggerResumableStateChanged(false);
} catch (const std::exception& error) {
    LogError(Concat("清除进度时出错: ", error.what()));
}

}  // namespace lumbra::PatchDownloader
