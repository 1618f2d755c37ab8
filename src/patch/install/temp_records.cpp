#include "patch/install/temp_records.h"

#include <algorithm>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/text/unicode.h"
#include "engine/application.h"
#include "framework/files/unix_path.h"
#include "patch/log.h"
#include "patch/transfer/download_service.h"

namespace lumbra::PatchDownloader::TempRecords {

std::string GetTempRecordDirectory() {
    return UnixPath::Combine(engine::Application::DataFolder(), "cache", "temp_records");
}

std::string GetTempRecordPath(std::string name) {
    std::ranges::replace_if(name, [](char c) { return c == '/' || c == '\\' || c == ':'; }, '_');
    return UnixPath::Combine(GetTempRecordDirectory(), name + ".yaml");
}

std::vector<std::string> List() {
    const std::string folder = GetTempRecordDirectory();
    if (!base::FolderExists(folder)) return {};
    std::vector<std::string> paths = base::ListFiles(folder);
    std::erase_if(paths, [](const std::string& path) { return !path.ends_with(".yaml"); });
    return paths;
}

std::vector<ResourceInfo> Read(std::span<const std::string> paths) {
    std::vector<ResourceInfo> entries;
    for (const std::string& path : paths) {
        try {
            for (ResourceInfo& entry : DownloadService::ParseManifest(path)) {
                if (base::IsInsideFolder(entry.name)) entries.push_back(std::move(entry));
            }
        } catch (const base::IoError& error) {
            LogWarning("⚠️ 解析临时记录失败 {0}: {1}", path, error.what());
        }
    }
    return entries;
}

void WriteTempRecordForFile(const ResourceInfo& resource) {
    const std::string text =
        Format("{0}- name: {1}\n  length: {2}\n  patchVer: {3}\n  hash: {4}\n  crc: {5}\n  platform: {6}\n",
               base::kByteOrderMark, resource.name, resource.length, resource.patchVer, resource.hash, resource.crc,
               resource.platform);
    const WriteResult result = WriteBodyNow(GetTempRecordPath(resource.name), text);
    if (!result) LogWarning("⚠️ 写入临时记录失败 {0}: {1}", resource.name, result.message);
}

void WriteTempRecordForSimpleFile(const std::string& fileName, int64_t fileSize, int targetResv,
                                  const std::string& platform) {
    WriteTempRecordForFile({fileName, fileSize, R"("")", targetResv, "0", platform});
}

void CleanupTempRecords() {
    const std::string folder = GetTempRecordDirectory();
    if (!base::FolderExists(folder)) return;
    try {
        base::DeleteFolder(folder);
        Log("🗑️ 临时记录目录已清理: {0}", folder);
    } catch (const base::IoError& error) {
        LogWarning("⚠️ 清理临时记录目录失败: {0}", error.what());
    }
}

}  // namespace lumbra::PatchDownloader::TempRecords
