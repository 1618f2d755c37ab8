#include "patch_lab/strategies/batch_strategy.h"

#include "engine/async/waits.h"
#include "engine/platform/device.h"

namespace lumbra::PatchDownloader {
namespace {

constexpr double kPauseSeconds = 0.5;

}  // namespace

void BatchStrategy::LogTotals(const TransferStats& stats) {
    Log("📊 总文件数: {0}, 总大小: {1}MB", stats.TotalFiles, stats.TotalBytes / kMegabyte);
}

void BatchStrategy::LogBatchStart(const FileBatch& batch, const BatchRunStats& stats) {
    Log("📥 开始第 {0}/{1} 批下载", batch.Number(), stats.TotalBatches);
    Log("   文件数: {0}, 预计大小: {1}MB", batch.Resources.size(), batch.TotalBytes / kMegabyte);
}

void BatchStrategy::LogSummary(const BatchRunStats& stats, int successFiles) {
    Log("📊 最终统计:");
    Log("   总批次: {0}", stats.TotalBatches);
    Log("   成功文件: {0}/{1}", successFiles, stats.TotalFiles);
    Log("   失败文件: {0}", stats.FailedFiles);
    Log("   总耗时: {0:F1}秒", stats.ElapsedTime());
    Log("   平均速度: {0:F2}MB/s", stats.AverageSpeedMBps());
}

Task<> BatchStrategy::CompleteBatch(FileBatch& batch, SequentialRunStats& stats, Callback<void(float)> onProgress) {
    ++stats.CompletedBatches;
    stats.DownloadedFiles += batch.SuccessCount;
    stats.FailedFiles += batch.FailedCount;
    stats.DownloadedBytes = AddLength(stats.DownloadedBytes, batch.DownloadedBytes());
    batch.DownloadedData.clear();
    engine::Heap::Collect();

    const float progress = static_cast<float>(stats.CompletedBatches) / static_cast<float>(stats.TotalBatches);
    onProgress(progress);
    Log("✅ 第 {0} 批完成: 成功 {1}, 失败 {2}", batch.Number(), batch.SuccessCount, batch.FailedCount);
    Log("📊 累计进度: {0}/{1} ({2:P1})", stats.DownloadedFiles, stats.TotalFiles, progress);
    co_await engine::Delay(kPauseSeconds);
}

bool BatchStrategy::CompleteRun(BatchRunner& runner, SequentialRunStats& stats, std::string_view heading) {
    const bool success = runner.Finish();
    stats.WrittenFiles = stats.DownloadedFiles -= runner.UnwrittenFiles();
    Log(heading);
    LogSummary(stats, stats.DownloadedFiles);
    return success;
}

}  // namespace lumbra::PatchDownloader
