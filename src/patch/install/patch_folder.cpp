#include "patch/install/patch_folder.h"

#include "base/exception.h"
#include "base/files/files.h"
#include "framework/files/unix_path.h"
#include "patch/install/pending_files.h"
#include "patch/log.h"
#include "patch/records/manifest_text.h"
#include "patch/transfer/download_service.h"

namespace lumbra::PatchDownloader {

std::string PatchFolder::GetVersionStatusManifestPath() const {
    return UnixPath::Combine(_outputDir, kLocalManifestName);
}

std::string PatchFolder::GetVersionAnalysisManifestPath() const {
    return UnixPath::Combine(_outputDir, kRemoteManifestName);
}

std::string PatchFolder::GetManifestPath(const std::string& platform) const {
    return UnixPath::Combine(_outputDir, "patch_assets_Manifest_" + platform + ".yaml");
}

bool PatchFolder::HasFile(const std::string& name) const {
    const auto path = PathUnder(_outputDir, name);
    return path && base::FileExists(*path);
}

std::optional<int64_t> PatchFolder::FileSizeOf(const std::string& name) const {
    const auto path = PathUnder(_outputDir, name);
    return path ? base::FileSize(*path) : std::nullopt;
}

bool PatchFolder::HasIntactFile(const ResourceInfo& resource) const {
    const auto path = PathUnder(_outputDir, resource.name);
    return path && base::CheckFile(*path, resource.Expected()) == base::Integrity::Intact;
}

bool PatchFolder::MarkFilePending(const std::string& path) const {
    std::string prefix = UnixPath::ToUnixPath(_outputDir);
    if (!prefix.ends_with('/')) prefix += '/';
    if (!path.starts_with(prefix)) return false;
    const ResourceInfo entry{.name = path.substr(prefix.size())};
    if (!HasFile(entry.name)) return false;
    PendingFiles(_outputDir).Add({&entry, 1});
    LogWarning("[HighSpeedBackgroundDownloader] ⚠️ 已安装的文件无法使用，将重新下载: {0}", entry.name);
    return true;
}

std::vector<ResourceInfo> PatchFolder::LoadVersionStatusManifest() const {
    const std::string path = GetVersionStatusManifestPath();
    if (!base::FileExists(path)) {
        Log("📋 版本状态文件不存在: {0}", path);
        return {};
    }
    try {
        std::vector<ResourceInfo> entries = DownloadService::ParseManifest(path);
        Log("📋 加载版本状态记录: {0} 个资源", entries.size());
        return entries;
    } catch (const base::IoError& error) {
        LogError("❌ 加载版本状态记录失败: {0}", error.what());
        return {};
    }
}

bool PatchFolder::SaveVersionStatusManifest(std::span<const ResourceInfo> entries) const {
    const std::string path = GetVersionStatusManifestPath();
    try {
        base::ReplaceFile(path, ManifestText(entries));
    } catch (const base::IoError& error) {
        LogError("❌ 保存版本状态记录失败: {0}", error.what());
        return false;
    }
    Log("📋 保存版本状态记录: {0} 个资源 -> {1}", entries.size(), path);
    return true;
}

}  // namespace lumbra::PatchDownloader
