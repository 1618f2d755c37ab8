#include "patch/strategies/queue_strategy.h"

#include "patch/log.h"

namespace lumbra::PatchDownloader {

bool QueueStrategy::Finish(QueueRunner& runner) {
    const bool success = runner.Finish();
    _failedResources = runner.FailedResources();
    return success;
}

void QueueStrategy::LogTotals(const TransferStats& stats) {
    Log("📊 总文件: {0}, 总大小: {1}MB", stats.TotalFiles, stats.TotalBytes / kMegabyte);
}

void QueueStrategy::LogDeal(const TransferStats& stats) const {
    Log("📋 资源分配: {0}队列，每队列约{1}个文件", maxQueues, stats.TotalFiles / maxQueues);
}

void QueueStrategy::LogSummary(std::string_view strategyName, const TransferStats& stats) {
    Log("✅ [{0}] 下载完成！", strategyName);
    Log("\n📊 [{0}] 最终统计:", strategyName);
    Log("   总文件: {0}", stats.TotalFiles);
    Log("   成功: {0}", stats.WrittenFiles);
    Log("   失败: {0}", stats.FailedFiles);
    Log("   总耗时: {0:F1}秒", stats.ElapsedTime());
    Log("   平均速度: {0:F2}MB/s", stats.AverageSpeedMBps());
}

void QueueStrategy::LogFailedWrite(const std::string& /*path*/, const std::string& message) {
    LogError("❌ 写入失败: {0}", message);
}

}  // namespace lumbra::PatchDownloader
