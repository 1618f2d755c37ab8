#include "patch/install/selection.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <thread>
#include <unordered_map>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/text/parse.h"
#include "base/text/pattern.h"
#include "patch/install/pending_files.h"
#include "patch/install/temp_records.h"
#include "patch/log.h"
#include "patch/records/download_records.h"

namespace lumbra::PatchDownloader {
namespace {

enum class FileState { Unlisted, Unchecked, Missing, WrongLength, VersionBehind, ChecksumDiffers, UpToDate };
using enum FileState;

/// A size is all that can be had without reading the file. An entry that a stray file was given has none.
FileState DiskStateOf(const PatchFolder& folder, const ResourceInfo& entry) {
    const std::optional<int64_t> size = folder.FileSizeOf(entry.name);
    if (!size) return Missing;
    return entry.length >= 0 && *size != entry.length ? WrongLength : UpToDate;
}

/// One look is a system call, and many thousands of them take a while on one thread.
std::vector<FileState> DiskStatesOf(const PatchFolder& folder, std::span<const ResourceInfo* const> entries) {
    constexpr size_t kPerThread = 4096;
    const size_t threadCount = std::clamp<size_t>(entries.size() / kPerThread, 1, 4);
    std::vector<FileState> states(entries.size());
    const auto look = [&](size_t first) {
        for (size_t i = first; i < entries.size(); i += threadCount) states[i] = DiskStateOf(folder, *entries[i]);
    };
    std::vector<std::jthread> helpers;
    for (size_t first = 1; first < threadCount; ++first) helpers.emplace_back(look, first);
    look(0);
    helpers.clear();
    return states;
}

/// The local manifest by name, ignoring case, without the pending files.
class InstalledFiles {
public:
    explicit InstalledFiles(const PatchFolder& folder) : _folder(folder), _entries(folder.LoadVersionStatusManifest()) {
        const PendingFiles pending(folder.OutputDir());
        for (const ResourceInfo& entry : _entries) {
            if (!base::IsInsideFolder(entry.name) || pending.Contains(entry.name)) continue;
            const ResourceInfo*& kept = _byName[entry.name];
            if (!kept || kept->patchVer < entry.patchVer) kept = &entry;
        }
    }

    [[nodiscard]] FileState StateOf(const ResourceInfo& resource) const {
        const auto place = _byName.find(resource.name);
        if (place == _byName.end()) return Unlisted;
        if (_folder.OutputDir().empty()) return Unchecked;
        if (const FileState state = DiskStateOf(_folder, *place->second); state != UpToDate) return state;
        if (IsLocalResourceUpToDate(*place->second, resource)) return UpToDate;
        return place->second->patchVer < resource.patchVer ? VersionBehind : ChecksumDiffers;
    }

private:
    const PatchFolder& _folder;
    std::vector<ResourceInfo> _entries;
    std::unordered_map<std::string_view, const ResourceInfo*, base::CaselessHash, base::CaselessEqual> _byName;
};

std::vector<ResourceInfo> Filtered(std::span<const ResourceInfo> resources, const auto& keep) {
    std::vector<ResourceInfo> kept;
    std::copy_if(resources.begin(), resources.end(), std::back_inserter(kept), keep);
    return kept;
}

void RequireDistinctNames(std::span<const ResourceInfo> resources) {
    std::unordered_set<std::string_view, base::CaselessHash, base::CaselessEqual> names(resources.size());
    for (const ResourceInfo& resource : resources) {
        if (!names.insert(resource.name).second) throw base::ArgumentError("The manifest repeats " + resource.name);
    }
}

/// A restored name is only a claim: the progress file outlives deleted files and may be of another version.
void KeepProvenNames(NameSet& completedFiles, std::span<const ResourceInfo> resources, const PatchFolder& folder,
                     const InstalledFiles& installed) {
    if (completedFiles.IsEmpty()) return;
    std::unordered_map<std::string_view, const ResourceInfo*> byName;
    for (const ResourceInfo& resource : resources) byName[resource.name] = &resource;

    const int unrelated = completedFiles.RemoveIf([&](const std::string& name) { return !byName.contains(name); });
    if (unrelated > 0) Log("[HighSpeedBackgroundDownloader] 🔄 清理无关的断点记录: 移除 {0} 个文件", unrelated);
    completedFiles.RemoveIf([&](const std::string& name) {
        const ResourceInfo& resource = *byName.at(name);
        // The progress file also outlives a finished update, whose files need not be hashed at every start.
        return installed.StateOf(resource) != UpToDate && !folder.HasIntactFile(resource);
    });
}

bool ShouldConsultTempRecords(int localMaxVersion, int targetVersion) {
    if (localMaxVersion != -1 && localMaxVersion >= targetVersion) return false;
    if (!base::FolderExists(TempRecords::GetTempRecordDirectory())) return false;
    if (localMaxVersion == -1) {
        Log("[HighSpeedBackgroundDownloader] 📝 检查临时记录（中断恢复模式）");
    } else {
        Log("[HighSpeedBackgroundDownloader] 📝 检查临时记录（本地版本 {0} < 目标版本 {1}）", localMaxVersion,
            targetVersion);
    }
    return true;
}

bool MatchesTempRecord(const ResourceInfo& resource, const PatchFolder& folder) {
    static const base::Pattern kVersion(R"(patchVer:\s*(\d+))");
    const std::string path = TempRecords::GetTempRecordPath(resource.name);
    if (!base::IsInsideFolder(resource.name) || !base::FileExists(path)) return false;
    try {
        const auto match = kVersion.Find(base::ReadTextFile(path));
        return match && base::TryParse<int>((*match)[1]) == resource.patchVer && folder.HasIntactFile(resource);
    } catch (const base::IoError& error) {
        LogWarning("⚠️ 读取临时记录失败 {0}: {1}", resource.name, error.what());
        return false;
    }
}

}  // namespace

int ParseVersionToInt(std::string_view version) {
    return base::TryParse<int>(version.substr(version.rfind('.') + 1)).value_or(0);
}

std::vector<ResourceInfo> FilterResourcesByVersion(std::span<const ResourceInfo> allResources, int version) {
    return Filtered(allResources, [version](const ResourceInfo& resource) { return resource.patchVer <= version; });
}

std::vector<ResourceInfo> FilterResourcesByExactVersion(std::span<const ResourceInfo> allResources, int version) {
    return Filtered(allResources, [version](const ResourceInfo& resource) { return resource.patchVer == version; });
}

bool IsLocalResourceUpToDate(const ResourceInfo& localResource, const ResourceInfo& manifestResource) {
    const ResourceInfo& local = localResource;
    const ResourceInfo& remote = manifestResource;
    if (local.patchVer < remote.patchVer) return false;
    if (!local.hash.empty() && !remote.hash.empty()) return base::EqualsIgnoreCase(local.hash, remote.hash);
    if (!local.crc.empty() && !remote.crc.empty() && !base::EqualsIgnoreCase(local.crc, remote.crc)) return false;
    return local.length == remote.length;
}

std::vector<ResourceInfo> FilterExistingFilesWithTempRecords(const PatchFolder& folder, NameSet& completedFiles,
                                                             std::span<const ResourceInfo> filteredResources,
                                                             std::span<const ResourceInfo> remoteResources,
                                                             int localMaxVersion, int targetVersion) {
    RequireDistinctNames(remoteResources);
    const InstalledFiles installed(folder);
    KeepProvenNames(completedFiles, filteredResources, folder, installed);
    const bool consultsRecords = ShouldConsultTempRecords(localMaxVersion, targetVersion);

    int upToDate = 0;
    int recorded = 0;
    auto result = Filtered(filteredResources, [&](const ResourceInfo& resource) {
        if (completedFiles.Contains(resource.name)) return false;
        const FileState state = installed.StateOf(resource);
        if (state == Unchecked) LogWarning("[HighSpeedBackgroundDownloader] ⚠️ outputDir 未初始化，无法校验本地文件");
        if (state == Missing)
            LogWarning("[HighSpeedBackgroundDownloader] ⚠️ 版本记录存在但磁盘缺失文件: {0}", resource.name);
        if (state == WrongLength)
            LogWarning("[HighSpeedBackgroundDownloader] ⚠️ 磁盘文件长度与版本记录不符: {0}", resource.name);
        const bool isRecorded = state == Unlisted && consultsRecords && MatchesTempRecord(resource, folder);
        upToDate += state == UpToDate;
        recorded += isRecorded;
        return state != UpToDate && !isRecorded;
    });

    Log("[HighSpeedBackgroundDownloader] 📋 文件过滤结果:");
    Log("  - 总文件数: {0}", filteredResources.size());
    Log("  - 已恢复进度（completedFiles）: {0}", completedFiles.Count());
    Log("  - 已完成下载（版本状态记录）: {0}", upToDate);
    if (consultsRecords) Log("  - 临时记录匹配（额外跳过）: {0}", recorded);
    Log("  - 需要下载: {0}", result.size());
    return result;
}

std::vector<ResourceInfo> FilterExistingFilesForAnalysis(const PatchFolder& folder,
                                                         std::span<const ResourceInfo> resources) {
    Log("[HighSpeedBackgroundDownloader] 📋 检查版本状态文件: {0}", folder.GetVersionStatusManifestPath());
    Log("[HighSpeedBackgroundDownloader] 📁 当前 outputDir: {0}", folder.OutputDir());
    const InstalledFiles installed(folder);
    std::map<FileState, int> counts;
    auto result = Filtered(resources, [&](const ResourceInfo& resource) {
        if (resource.name.empty()) return false;
        const FileState state = installed.StateOf(resource);
        ++counts[state];
        return state != UpToDate;
    });

    Log("[HighSpeedBackgroundDownloader] 📋 版本状态检查: {0}/{1} 个文件需要下载 (已排除 {2} 个已匹配文件)",
        result.size(), resources.size(), counts[UpToDate]);
    if (counts[Missing] > 0)
        Log("[HighSpeedBackgroundDownloader] 📋 清单存在但磁盘缺失的文件: {0} 个", counts[Missing]);
    return result;
}

std::vector<ResourceInfo> FindDamagedFiles(const PatchFolder& folder) {
    // It runs at every start, so by exact name: a caseless index costs more than looking at the files.
    const std::vector<ResourceInfo> entries = folder.LoadVersionStatusManifest();
    std::unordered_map<std::string_view, const ResourceInfo*> byName(entries.size());
    for (const ResourceInfo& entry : entries) {
        const ResourceInfo*& kept = byName[entry.name];
        if (!kept || kept->patchVer < entry.patchVer) kept = &entry;
    }

    std::vector<const ResourceInfo*> listed;
    listed.reserve(byName.size());
    for (const auto& [name, entry] : byName) listed.push_back(entry);
    const std::vector<FileState> states = DiskStatesOf(folder, listed);

    std::vector<ResourceInfo> damaged;
    for (size_t i = 0; i < listed.size(); ++i) {
        const FileState state = states[i];
        const std::string& name = listed[i]->name;
        if (state == UpToDate || !base::IsInsideFolder(name)) continue;
        if (state == Missing) LogWarning("[HighSpeedBackgroundDownloader] ⚠️ 版本记录存在但磁盘缺失文件: {0}", name);
        if (state == WrongLength) LogWarning("[HighSpeedBackgroundDownloader] ⚠️ 磁盘文件长度与版本记录不符: {0}", name);
        damaged.push_back(*listed[i]);
    }
    return damaged;
}

std::vector<ResourceInfo> ChooseDownloadTargets(const PatchFolder& folder, std::span<const ResourceInfo> kept,
                                                int manifestCount, int targetVersion) {
    Log("[DownloadVersionMatchedCoroutine] 📋 检查版本状态文件: {0}", folder.GetVersionStatusManifestPath());
    Log("[DownloadVersionMatchedCoroutine] 📁 当前 outputDir: {0}", folder.OutputDir());
    const InstalledFiles installed(folder);
    std::map<FileState, int> counts;
    auto targets = Filtered(kept, [&](const ResourceInfo& resource) {
        if (resource.name.empty()) return false;
        const FileState state = installed.StateOf(resource);
        if (state == Unchecked) LogWarning("[HighSpeedBackgroundDownloader] ⚠️ outputDir 未初始化，强制重新拉取资源");
        if (state == Missing)
            LogWarning("[HighSpeedBackgroundDownloader] ⚠️ 清单记录存在但磁盘缺少文件: {0}", resource.name);
        ++counts[state];
        return state != UpToDate;
    });

    Log("📊 清单文件分析: 共 {0} 个文件", manifestCount);
    Log("📊 版本过滤: 版本 {0} 及以下共包含 {1} 个文件", targetVersion, kept.size());
    Log("📊 本地检查: 已匹配 {0} 个文件，因版本落后需更新 {1} 个，因校验差异需补丁 {2} 个", counts[UpToDate],
        counts[VersionBehind] + counts[Unlisted], counts[ChecksumDiffers] + counts[WrongLength]);
    if (counts[Missing] > 0) Log("📊 本地记录缺失但磁盘无文件: {0} 个", counts[Missing]);
    Log("📊 需下载: {0} 个文件", targets.size());
    return targets;
}

std::string FormatAnalysisFileSize(int64_t bytes) { return bytes < 0 ? base::Concat(bytes, "B") : FormatBytes(bytes); }

}  // namespace lumbra::PatchDownloader
