/*
 * Takes a patch folder back to a lower version. CleanVersionStatusManifest works from the recorded
 * entries: it marks those above the target as pending, deletes their files and temp records, and
 * saves the rest. MarkUnrecordedFilesPending and RemoveLeftoversAbove deal with files that an
 * entry may not cover: the first marks them, the second deletes marked files that the target has
 * no use for.
 */
#include "base/exception.h"
#include "base/files/files.h"
#include "patch/install/patch_folder.h"
#include "patch/install/pending_files.h"
#include "patch/install/temp_records.h"
#include "patch/log.h"
#include "patch/records/manifest_text.h"
#include "patch/transfer/write.h"

namespace lumbra::PatchDownloader {
namespace {

// A deletion that fails is logged and counted in neither number, so one file that cannot be
// deleted does not keep the others from going.
struct Deletions {
    int deleted = 0;
    int missing = 0;

    void Delete(const std::string& path, const char* what, const std::string& name) {
        if (!base::FileExists(path)) {
            ++missing;
            return;
        }
        try {
            base::DeleteFile(path);
            ++deleted;
        } catch (const base::IoError& error) {
            LogWarning("[HighSpeedBackgroundDownloader] ⚠️ 删除{0} {1} 失败: {2}", what, name, error.what());
        }
    }
};

}  // namespace

// Returns the dropped entries, even if some of their files could not be deleted. With target 10,
// entries of versions 9 and 10 stay and one of 12 is dropped.
std::vector<ResourceInfo> PatchFolder::CleanVersionStatusManifest(int targetVersion) const {
    std::vector<ResourceInfo> keep;
    std::vector<ResourceInfo> drop;
    for (ResourceInfo& entry : LoadVersionStatusManifest()) {
        (entry.patchVer <= targetVersion ? keep : drop).push_back(std::move(entry));
    }
    if (drop.empty()) return drop;

    Log("[HighSpeedBackgroundDownloader] 🔄 检测到 {0} 个高于目标版本({1})的资源，开始清理磁盘文件", drop.size(),
        targetVersion);
    // Must come before the deletions: if they are cut short, the manifest still lists files that
    // are gone, and the mark keeps those entries from being believed.
    PendingFiles(_outputDir).Add(drop);
    RemoveLocalResources(drop);
    Log("📋 清理版本状态记录: 从 {0} 减少到 {1} (目标版本 {2})", keep.size() + drop.size(), keep.size(), targetVersion);
    // If this fails the entries stay, but as pending ones, which no selection believes and the final merge drops.
    static_cast<void>(SaveVersionStatusManifest(keep));
    return drop;
}

void PatchFolder::RemoveLocalResources(std::span<const ResourceInfo> resources) const {
    if (_outputDir.empty()) return LogWarning("[HighSpeedBackgroundDownloader] ⚠️ outputDir 未设置，无法删除高版本文件");

    Deletions files;
    Deletions records;
    std::unordered_set<std::string_view, base::CaselessHash, base::CaselessEqual> handled;
    for (const ResourceInfo& resource : resources) {
        const std::string& name = resource.name;
        // Names that differ only in case count as one, so "A.bundle" and "a.bundle" are handled
        // once.
        if (name.empty() || !handled.insert(name).second) continue;
        // A name that leads out of the output folder gives no path, so nothing outside is deleted.
        const auto path = PathUnder(_outputDir, name);
        if (!path) {
            LogWarning("[HighSpeedBackgroundDownloader] ⚠️ 删除文件 {0} 失败: 文件名超出下载目录", name);
            continue;
        }
        files.Delete(*path, "文件", name);
        records.Delete(TempRecords::GetTempRecordPath(name), "临时记录", name);
    }

    if (files.deleted > 0) Log("[HighSpeedBackgroundDownloader] 🧹 已删除 {0} 个高版本文件", files.deleted);
    if (files.missing > 0) {
        Log("[HighSpeedBackgroundDownloader] ℹ️ 有 {0} 个高版本文件在磁盘中未找到，可能已被手动删除", files.missing);
    }
    if (records.deleted > 0) Log("[HighSpeedBackgroundDownloader] 🗂️ 同步清理 {0} 个临时记录", records.deleted);
}

void PatchFolder::MarkUnrecordedFilesPending() const {
    const std::string path = GetVersionAnalysisManifestPath();
    if (!base::FileExists(path)) return;
    std::vector<ResourceInfo> entries = ParseManifestText(base::ReadTextFile(path));
    const std::vector<ResourceInfo> local = LoadVersionStatusManifest();
    std::unordered_set<std::string_view> recorded;
    // An entry that was cut short has lost its version.
    for (const ResourceInfo& entry : local) {
        if (entry.patchVer > 0) recorded.insert(entry.name);
    }
    // What remains is on the disk but has no usable local entry.
    std::erase_if(entries, [&](const auto& entry) { return recorded.contains(entry.name) || !HasFile(entry.name); });
    PendingFiles(_outputDir).Add(entries);
}

void PatchFolder::RemoveLeftoversAbove(int targetVersion, const ResourceList& targetResources) const {
    if (!PendingFiles::ExistIn(_outputDir)) return;
    std::unordered_set<std::string_view> listed;
    for (const ResourceInfo& resource : targetResources) listed.insert(resource.name);

    const PendingFiles pending(_outputDir);
    int deleted = 0;
    for (const auto& [name, version] : pending.Versions()) {
        // With target 10, a pending file of version 12 goes unless the target lists it; one of
        // version 9 stays.
        if (version <= targetVersion || listed.contains(name) || !HasFile(name)) continue;
        // An IoError is not caught here and ends the loop; the pending marks are left as they
        // were.
        base::DeleteFile(*PathUnder(_outputDir, name));
        ++deleted;
    }
    if (deleted > 0) Log("[HighSpeedBackgroundDownloader] 🧹 已删除 {0} 个高版本文件", deleted);
}

}  // namespace lumbra::PatchDownloader
