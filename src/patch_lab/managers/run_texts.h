#pragma once

#include <string>

#include "base/text/format.h"
#include "patch_lab/managers/file_run.h"

// The lines that several managers report their runs with.

namespace lumbra::PatchDownloader::RunTexts {

inline std::string Filtered(int kept, size_t parsed, int version) {
    return Format("📊 过滤结果: {0}/{1} 文件需要下载 (版本 {2})", kept, parsed, version);
}

inline std::string Preparing(int files) { return Format("📦 准备下载 {0} 个文件...", files); }

inline std::string FirstQueues(const ResourceList& entries) {
    const ResourceQueues queues(entries, kMaxQueues);
    return Format("📋 资源分配完成: 队列1={0}, 队列2={1}, 队列3={2}", queues.TotalFiles(0), queues.TotalFiles(1),
                  queues.TotalFiles(2));
}

inline std::string SimulatedDelay(const DownloadConfig& job, const FileRun::File& file) {
    return Format("⏳ 模拟下载延迟 {0}s - 队列{1}: {2}", job.downloadDelaySeconds, file.queueIndex + 1,
                  file.resource.name);
}

inline std::string Resumable(const DownloadConfig& job, size_t files) {
    return Format("🔄 检测到可恢复的下载: 版本{0}, 平台{1}, {2}个文件已完成", job.targetVersion, job.platform, files);
}

inline std::string Totals(const DownloadProgressInfo& progress) {
    return Format("📊 下载统计: 成功 {0}, 失败 {1}, 总计 {2}", progress.successFiles, progress.failedFiles,
                  progress.totalFiles);
}

}  // namespace lumbra::PatchDownloader::RunTexts
