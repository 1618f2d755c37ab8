/*
 * Remembers which files failed and turns them into a readable text file. Each name maps to its
 * latest record and to the number it got at its first failure, and List sorts by that number. The
 * writer works only on the copies it is given, so it needs no access to the collection.
 */
#include "patch/flows/failed_resources.h"

#include <map>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/text/unicode.h"
#include "base/time/date_time.h"
#include "framework/files/unix_path.h"
#include "patch/log.h"
#include "patch/transfer/download_service.h"

namespace lumbra::PatchDownloader {

void FailedResources::Add(const ResourceInfo& resource) {
    // A known name keeps its number and only its record is replaced. After A, B, A the numbers are
    // A=1 and B=2; the third call still uses up 3, so a new C gets 4. A name that was removed and
    // fails again goes to the end.
    _byName.try_emplace(resource.name, ++_failures).first->second.resource = resource;
}

void FailedResources::RemoveIf(const base::Callback<bool(const std::string&)>& condition) {
    std::erase_if(_byName, [&](const auto& pair) { return condition(pair.first); });
}

std::vector<ResourceInfo> FailedResources::List() const {
    // Gaps in the numbers do no harm, since only their order counts. The pointers hold because the
    // map is not changed before the copies are made.
    std::map<int64_t, const ResourceInfo*> inOrder;
    for (const auto& [name, failure] : _byName) inOrder[failure.number] = &failure.resource;
    std::vector<ResourceInfo> list;
    list.reserve(inOrder.size());
    for (const auto& [number, resource] : inOrder) list.push_back(*resource);
    return list;
}

void WriteFailedFilesList(const std::vector<ResourceInfo>& failed, const DownloadJob& job,
                          const std::string& mirror) try {
    if (failed.empty()) return Log("✅ 没有失败的文件需要保存");

    std::string text = Format(
        "{0}下载失败文件列表 - 平台: {1}, 版本: {2}\n生成时间: {3:yyyy-MM-dd HH:mm:ss}\n失败文件数量: {4}\n{5}\n",
        base::kByteOrderMark, job.platform, job.targetResv, base::DateTime::Now(), failed.size(), std::string(40, '-'));
    for (const ResourceInfo& resource : failed) {
        const auto urls = DownloadService::BuildPatchFileUrls(mirror, job.platform, resource.patchVer, resource.name);
        // Gives up the whole list before anything is written, so no half-finished file appears.
        if (urls.empty()) throw base::InvalidOperationError("There is no mirror.");
        text += Format("文件: {0}\n  大小: {1} bytes\n  版本: {2}\n  Hash: {3}\n  下载URL示例: {4}\n\n", resource.name,
                       resource.length, resource.patchVer, resource.hash, urls.front());
    }
    // The name depends only on platform and version, so a later list for the same pair in this
    // folder replaces the earlier one.
    const std::string path =
        UnixPath::Combine(job.outputDir, Format("failed_files_{0}_{1}.txt", job.platform, job.targetResv));
    base::ReplaceFile(path, text, base::Flush::Deferred);
    Log("📝 失败文件列表已保存到: {0}", path);
} catch (const base::Exception& error) {
    LogError("❌ 保存失败文件列表时出错: {0}", error.what());
}

}  // namespace lumbra::PatchDownloader
