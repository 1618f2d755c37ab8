#include "patch/install/patch_folder.h"

#include "base/exception.h"
#include "base/files/files.h"
#include "framework/files/unix_path.h"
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

bool PatchFolder::HasIntactFile(const ResourceInfo& resource) const {
    const auto path = PathUnder(_outputDir, resource.name);
    return path && base::CheckFile(*path, resource.Expected()) == base::Integrity::Intact;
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
