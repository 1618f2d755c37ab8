#include "patch_lab/managers/resume_file.h"

#include "base/files/files.h"
#include "engine/loop/console.h"
#include "patch_lab/managers/run_texts.h"

namespace lumbra::PatchDownloader {

using base::Concat;
using engine::Console;

std::string ProgressFileNameOf(const DownloadConfig& job) {
    return Format("download_progress_{0}_{1}.json", job.platform, job.targetVersion);
}

bool ResumeFile::IsResumable(std::string_view mark) const try {
    if (!_job.enableResume) return false;
    const auto saved = ProgressData::Read(_path);
    if (!saved || !saved->completedFiles || saved->completedFiles->empty()) return false;
    if (!saved->Matches(_job.targetVersion, _job.platform)) {
        Console::Warning(Concat(mark, " 进度文件版本/平台不匹配，无法恢复\n", BothJobs(*saved)));
        return false;
    }
    Console::Log(RunTexts::Resumable(_job, saved->completedFiles->size()));
    return true;
} catch (const std::exception& error) {
    Console::Warning(Concat("⚠️ 检查恢复文件时出错: ", error.what()));
    return false;
}

NameSet ResumeFile::Load() const try {
    const auto saved = ProgressData::Read(_path);
    if (!saved || !saved->completedFiles) return {};
    if (!saved->Matches(_job.targetVersion, _job.platform)) {
        Console::Warning(Concat("⚠️ 进度文件版本/平台不匹配！\n", BothJobs(*saved), "\n清空旧进度，将从头开始下载"));
        Delete();
        return {};
    }
    NameSet names(*saved->completedFiles);
    Console::Log(
        Format("✅ 恢复进度成功: 版本{0}, 平台{1}, {2}个文件已完成", _job.targetVersion, _job.platform, names.Count()));
    return names;
} catch (const std::exception& error) {
    Console::Warning(Concat("⚠️ 无法加载进度文件: ", error.what()));
    return {};
}

void ResumeFile::Save(const NameSet& completed) const try {
    const auto record = ProgressData::Of(completed.Names(), _job.targetVersion, _job.platform);
    // It is saved every few files, on the main thread, which cannot wait for the disk.
    base::ReplaceFile(_path, record.ToJson(), base::Flush::Deferred);
    Console::Log(
        Format("💾 进度已保存: 版本{0}, 平台{1}, 完成{2}个文件", _job.targetVersion, _job.platform, completed.Count()));
} catch (const std::exception& error) {
    Console::Warning(Concat("⚠️ 无法保存进度: ", error.what()));
}

void ResumeFile::Delete() const { base::DeleteFile(_path); }

std::string ResumeFile::BothJobs(const ProgressData& saved) const {
    return Format("保存的: 版本{0}, 平台{1}\n当前的: 版本{2}, 平台{3}", saved.targetVersion, saved.platform,
                  _job.targetVersion, _job.platform);
}

}  // namespace lumbra::PatchDownloader
