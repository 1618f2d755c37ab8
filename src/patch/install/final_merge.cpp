#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "patch/install/patch_folder.h"
#include "patch/install/pending_files.h"
#include "patch/install/temp_records.h"
#include "patch/log.h"
#include "patch/records/manifest_text.h"
#include "patch/transfer/stream.h"

namespace lumbra::PatchDownloader {
namespace {

/// `newer` laid over `local` by exact name, in the order of patch version and name. Of a name that `local` lists twice,
/// the higher version is kept.
std::vector<ResourceInfo> Merged(const std::vector<ResourceInfo>& local, const std::vector<ResourceInfo>& newer) {
    std::unordered_map<std::string_view, const ResourceInfo*> byName;
    for (const ResourceInfo& entry : local) {
        const ResourceInfo*& kept = byName[entry.name];
        if (!kept || kept->patchVer < entry.patchVer) kept = &entry;
    }
    for (const ResourceInfo& entry : newer) byName[entry.name] = &entry;

    std::vector<ResourceInfo> merged;
    merged.reserve(byName.size());
    for (const auto& [name, entry] : byName) merged.push_back(*entry);
    std::ranges::sort(merged, {}, [](const ResourceInfo& entry) { return std::tie(entry.patchVer, entry.name); });
    return merged;
}

/// Once nothing is pending, every entry is believed. So those that may no longer describe their file must go first.
void DropDoubtfulEntries(std::vector<ResourceInfo>& local, const PendingFiles& pending, int version) {
    std::erase_if(local, [&](const ResourceInfo& entry) {
        const auto place = pending.Versions().find(entry.name);
        return place != pending.Versions().end() && (place->second != entry.patchVer || entry.patchVer > version);
    });
}

/// A file that an unfinished update has left and the target no longer lists stays, as every such file does. It needs an
/// entry all the same, or no downgrade would find it: one that matches no manifest's and does not raise the header.
void AddStrayFiles(std::vector<ResourceInfo>& local, const PendingFiles& pending,
                   const std::vector<ResourceInfo>& listed, const PatchFolder& folder) {
    std::unordered_set<std::string_view> listedNames(listed.size());
    for (const ResourceInfo& entry : listed) listedNames.insert(entry.name);
    const int header = std::max(HighestPatchVersion(local), HighestPatchVersion(listed));
    for (const auto& [name, version] : pending.Versions()) {
        if (version > header || listedNames.contains(name) || !folder.HasFile(name)) continue;
        local.push_back({.name = name, .length = -1, .patchVer = version});
    }
}

}  // namespace

int PatchFolder::RecoverFromTempRecords() const {
    const std::vector<std::string> paths = TempRecords::List();
    if (paths.empty()) {
        Log("[HighSpeedBackgroundDownloader] 📋 本地版本状态文件不存在，需要全新下载");
        return -1;
    }
    LogWarning("[HighSpeedBackgroundDownloader] ⚠️ 本地版本文件不存在，但发现 {0} 个临时记录文件，可能是下载中断",
               paths.size());
    Log("[HighSpeedBackgroundDownloader] 🔄 将从临时记录恢复并生成本地版本清单");
    const std::vector<ResourceInfo> records = TempRecords::Read(paths);
    if (records.empty()) {
        LogWarning("[HighSpeedBackgroundDownloader] ⚠️ 临时记录文件存在但无有效内容");
        return -1;
    }

    const int maxVersion = std::max(0, HighestPatchVersion(records));
    Log("[HighSpeedBackgroundDownloader] 📋 从临时记录获取最高版本: {0}", maxVersion);
    PendingFiles(_outputDir).Add(records);
    if (!SaveVersionStatusManifest(records)) return maxVersion;
    Log("[HighSpeedBackgroundDownloader] ✅ 已从 {0} 个临时记录生成本地版本清单", records.size());
    try {
        base::DeleteFolder(TempRecords::GetTempRecordDirectory());
        Log("[HighSpeedBackgroundDownloader] 🗑️ 临时记录已清理");
    } catch (const base::IoError& error) {
        LogWarning("⚠️ 清理临时记录失败: {0}", error.what());
    }
    return maxVersion;
}

bool PatchFolder::CollectAndMergeTempRecords() const try {
    const std::vector<std::string> paths = TempRecords::List();
    if (paths.empty()) {
        Log(base::FolderExists(TempRecords::GetTempRecordDirectory()) ? "📋 没有找到临时记录文件"
                                                                      : "📋 没有临时记录需要合并");
        return true;
    }
    const std::vector<ResourceInfo> records = TempRecords::Read(paths);
    if (!records.empty()) {
        // The records raise the header, which must not pass for a finished update.
        PendingFiles(_outputDir).Add(records);
        if (!SaveVersionStatusManifest(Merged(LoadVersionStatusManifest(), records))) return false;
        Log("📋 合并完成: {0} 个临时记录已合并到 local_patch_assets_Manifest.yaml", records.size());
    }
    TempRecords::CleanupTempRecords();
    return true;
} catch (const base::IoError& error) {
    LogError("❌ 合并临时记录失败: {0}", error.what());
    return false;
}

bool PatchFolder::GenerateFinalManifestAndCleanup(const FinalMerge& merge) const {
    Log("[HighSpeedBackgroundDownloader] 📋 开始生成本地版本文件...");
    bool isFlushed = false;
    try {
        // The bodies were written without a flush. They must be on the disk before a manifest says so.
        if (PendingFiles::ExistIn(_outputDir)) base::SyncFileSystem(_outputDir);
        isFlushed = true;
        Record(merge);
    } catch (const base::IoError& error) {
        LogError("[HighSpeedBackgroundDownloader] ❌ 生成最终清单失败: {0}", error.what());
    }
    return isFlushed;
}

void PatchFolder::Record(const FinalMerge& merge) const {
    const bool areRecordsMerged = CollectAndMergeTempRecords();

    if (!merge.filteredResources.IsEmpty()) {
        std::vector<ResourceInfo> succeeded;
        for (const ResourceInfo& entry : merge.filteredResources) {
            if (!merge.failedNames.contains(entry.name) && base::IsInsideFolder(entry.name)) succeeded.push_back(entry);
        }
        Log("[HighSpeedBackgroundDownloader] 📊 过滤结果: 总共 {0} 个文件, 成功 {1} 个, 失败 {2} 个",
            merge.filteredResources.Count(), succeeded.size(), merge.failedNames.size());
        if (succeeded.empty()) {
            LogWarning("[HighSpeedBackgroundDownloader] ⚠️ 没有成功下载的文件需要保存");
        } else {
            MergeSucceeded(merge, succeeded);
        }
        const std::vector<ResourceInfo> recorded = LoadVersionStatusManifest();
        Log("[HighSpeedBackgroundDownloader] 📊 最终统计: 本地共 {0} 个文件，最高版本 {1}", recorded.size(),
            HighestPatchVersion(recorded));
    }

    if (areRecordsMerged) TempRecords::CleanupTempRecords();
    Log("[HighSpeedBackgroundDownloader] ✅ 下载完成后处理: 本地清单已更新，临时记录已清理");
}

void PatchFolder::MergeSucceeded(const FinalMerge& merge, const std::vector<ResourceInfo>& succeeded) const {
    PendingFiles pending(_outputDir);
    const bool endsUpdate = merge.examinedVersion && merge.failedNames.empty();
    std::vector<ResourceInfo> local = LoadVersionStatusManifest();
    if (endsUpdate) {
        DropDoubtfulEntries(local, pending, *merge.examinedVersion);
        AddStrayFiles(local, pending, succeeded, *this);
    }
    if (!SaveVersionStatusManifest(Merged(local, succeeded))) return;
    if (endsUpdate) {
        pending.Clear();
        // Every file is in place, so what attempts kept of them, or of another version's, can only take up room.
        SweepPartialFiles(_outputDir);
    }

    Log("[HighSpeedBackgroundDownloader] ✅ 已保存 {0} 个成功文件到版本清单", succeeded.size());
    if (merge.failedNames.empty()) return;
    LogWarning("[HighSpeedBackgroundDownloader] ⚠️ 跳过 {0} 个失败文件，不写入版本清单", merge.failedNames.size());
    LogWarning("[HighSpeedBackgroundDownloader] 📝 失败文件将在重试时重新下载");
}

}  // namespace lumbra::PatchDownloader
