#include "patch/strategies/queue_batch_optimizer.h"

#include <algorithm>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/time/date_time.h"
#include "engine/async/pool.h"
#include "engine/async/waits.h"
#include "patch/install/patch_folder.h"
#include "patch/log.h"

namespace lumbra::PatchDownloader {
namespace {

struct Resumed {
    NameSet names;
    /// A second set, made here so that the main thread need not copy the first.
    NameSet sameNames;
    /// How many entries of the list they cover.
    int entries = 0;
};

/// Throws OutOfRangeError.
base::DateTime LocalTimeOf(int64_t unixSeconds) {
    constexpr int64_t kBeyondAnyDate = 400'000'000'000;
    const std::chrono::seconds sinceEpoch(std::clamp(unixSeconds, -kBeyondAnyDate, kBeyondAnyDate));
    return (base::DateTime::UnixEpoch() + sinceEpoch).ToLocal();
}

NameSet ReadStoredNames(const std::string& path, int version, const std::string& platform) try {
    const auto record = ProgressData::Read(path);
    if (!record) Log("📂 [进度加载] 无现有进度文件");
    if (!record || !record->completedFiles) return {};
    if (!record->Matches(version, platform)) {
        LogWarning("⚠️ [进度加载] 版本或平台不匹配，忽略旧进度");
        LogWarning("   保存版本: {0}, 当前版本: {1}", record->targetVersion, version);
        LogWarning("   保存平台: {0}, 当前平台: {1}", record->platform, platform);
        return {};
    }
    NameSet names(*record->completedFiles);
    Log("✅ [进度加载] 已加载 {0} 个已完成文件", names.Count());
    Log("📅 [进度加载] 保存时间: {0:yyyy-MM-dd HH:mm:ss}", LocalTimeOf(record->savedTimestamp));
    return names;
} catch (const base::Exception& error) {
    LogError("❌ [进度加载] 加载失败: {0}", error.what());
    return {};
}

/// Drops the names of listed entries whose files are not as the list describes them.
Resumed Prove(NameSet names, const ResourceList& resources, const PatchFolder& folder) {
    NameSet unproven;
    for (const ResourceInfo& resource : resources) {
        if (names.Contains(resource.name) && !folder.HasIntactFile(resource)) unproven.Add(resource.name);
    }
    names.RemoveIf([&](const std::string& name) { return unproven.Contains(name); });
    const auto entries =
        std::ranges::count_if(resources, [&](const auto& entry) { return names.Contains(entry.name); });
    return {names, std::move(names), static_cast<int>(entries)};
}

}  // namespace

Task<> QueueBatchOptimizer::QueueBatchDownload(ResourceList allResources, Handle<DownloadService> downloadService,
                                               std::string outputDir, CrossPlatformSemaphore semaphore,
                                               std::string platform, Callback<void(float)> onProgress,
                                               Callback<void(bool, const QueueBatchStats&)> onComplete,
                                               Callback<void(const QueueBatchStats&)> onProgressDetailed,
                                               int targetVersion, std::string progressFilePath) {
    _currentPlatform = platform;
    _currentTargetVersion = targetVersion;
    if (progressFilePath.empty()) {
        co_return LogError("❌ [QueueBatchOptimizer] progressFilePath 不能为空！必须传入主下载器的进度文件路径");
    }
    _progressFilePath = std::move(progressFilePath);
    _stats = {};
    QueueRunner runner({allResources, downloadService, outputDir, semaphore, platform}, maxQueues, _stats,
                       completedFiles);
    InitializeQueues();
    co_await LoadProgress(allResources, outputDir);
    StartQueues(runner);

    for (int lastSavedCount = 0; runner.IsFetching();) {
        co_await engine::Delay(kPollSeconds);
        SampleSpeed();
        const QueueBatchStats copy = _stats;
        onProgress(copy.FractionOf(copy.DownloadedFiles));
        onProgressDetailed(copy);
        if (copy.DownloadedFiles - lastSavedCount < saveProgressInterval) continue;
        SaveProgress();
        lastSavedCount = copy.DownloadedFiles;
    }

    co_await FlushAllQueueBuffers(runner);
    const bool success = Finish(runner);
    CalculateFinalStats();
    SaveProgress();
    co_await _progressWriter.WhenIdle();
    if (success) DeleteProgress();
    PrintStats();
    onComplete(success, _stats);
}

void QueueBatchOptimizer::InitializeQueues() {
    completedFiles.Clear();
    _stats.QueueCompleted = _stats.QueueFailed = _stats.QueueBatchWrites = std::vector<int>(maxQueues);
    _stats.LastSpeedCheckTime = _stats.StartTime;
    _speed.Restart(_stats.StartTime);
}

Task<> QueueBatchOptimizer::LoadProgress(ResourceList resources, std::string outputDir) {
    co_await _progressWriter.WhenIdle();
    Resumed resumed = co_await engine::RunOnPool(
        [resources, outputDir, path = _progressFilePath, version = _currentTargetVersion, platform = _currentPlatform] {
            return Prove(ReadStoredNames(path, version, platform), resources, PatchFolder(outputDir));
        });
    completedFiles = std::move(resumed.names);
    _resumedFiles = std::move(resumed.sameNames);
    _stats.DownloadedFiles = resumed.entries;
    if (!completedFiles.IsEmpty()) Log("🔄 [断点续传] 初始化进度: {0} 个文件已完成", resumed.entries);
}

void QueueBatchOptimizer::StartQueues(QueueRunner& runner) {
    const ResourceQueues& queues = runner.Queues();
    Log("📦 [队列批量优化器] 下载开始");
    Log("📊 配置: {0}队列 × {1}文件/批", maxQueues, queueBufferSize);
    LogTotals(_stats);
    Log("📋 资源分配完成:");
    for (int queue = 0; queue < queues.QueueCount(); ++queue) {
        const int files = queues.TotalFiles(queue);
        Log("   队列{0}: {1} 个文件 ({2:F1}%)", queue, files, _stats.FractionOf(files) * 100);
    }
    Log("📦 启动 {0} 个队列处理协程（队列驱动架构）", queues.UsedQueues());
    for (int queue = 0; queue < queues.UsedQueues(); ++queue) runner.StartWorker(ProcessQueueWithBatch(runner, queue));
}

Task<> QueueBatchOptimizer::ProcessQueueWithBatch(QueueRunner& runner, int queueIndex) {
    Log("🔄 队列 {0} 开始处理 {1} 个文件", queueIndex, runner.Queues().TotalFiles(queueIndex));
    while (runner.Queues().HasNext(queueIndex)) {
        const auto [outcome, resource] = co_await runner.FetchNext(queueIndex);
        switch (outcome) {
            case QueueRunner::Outcome::Skipped:
                _stats.DownloadedBytes = AddLength(_stats.DownloadedBytes, resource.length);
                if (!_resumedFiles.Contains(resource.name)) ++_stats.DownloadedFiles;
                break;
            case QueueRunner::Outcome::Fetched:
                if (runner.Buffered(queueIndex) >= queueBufferSize)
                    runner.StartWriter(FlushQueueBuffer(runner, queueIndex));
                ++_stats.QueueCompleted[queueIndex];
                break;
            case QueueRunner::Outcome::Failed:
                ++_stats.QueueFailed[queueIndex];
                LogWarning("⚠️ 队列{0} 下载失败: {1}", queueIndex, resource.name);
                break;
        }
    }
    Log("✅ 队列 {0} 处理完成", queueIndex);
}

Task<> QueueBatchOptimizer::FlushQueueBuffer(QueueRunner& runner, int queueIndex) {
    QueueBuffer batch = runner.TakeBuffer(queueIndex);
    const int files = batch.Count();
    if (files == 0) co_return;
    ++_stats.QueueBatchWrites[queueIndex];
    ++_stats.TotalBatchWrites;
    Log("💾 队列{0} 批量写入: {1}个文件, {2}MB", queueIndex, files, batch.TotalBytes / kMegabyte);
    const int written = co_await runner.Write(
        std::move(batch),
        [](const std::string& path, const std::string& message) { LogError("❌ 写入失败 {0}: {1}", path, message); });
    Log("✅ 队列{0} 写入完成: {1}/{2}", queueIndex, written, files);
}

Task<> QueueBatchOptimizer::FlushAllQueueBuffers(QueueRunner& runner) {
    Log("🔄 刷新所有队列缓冲区...");
    for (int queue = 0; queue < runner.Queues().QueueCount(); ++queue) co_await FlushQueueBuffer(runner, queue);
    co_await runner.WhenWritten();
}

void QueueBatchOptimizer::SampleSpeed() {
    if (!_speed.Sample(FrameTime(), _stats.DownloadedBytes)) return;
    _stats.CurrentSpeedMBps = _speed.PerSecond() / kMegabyte;
    _stats.LastSpeedCheckTime = FrameTime();
    _stats.LastBytesDownloaded = _stats.DownloadedBytes;
}

void QueueBatchOptimizer::CalculateFinalStats() {
    if (_stats.TotalBatchWrites == 0) return;
    _stats.AverageFilesPerBatch = static_cast<float>(_stats.WrittenFiles) / static_cast<float>(_stats.TotalBatchWrites);
}

void QueueBatchOptimizer::SaveProgress() {
    _progressWriter.Save(
        _progressFilePath,
        [names = completedFiles.Names(), version = _currentTargetVersion, platform = _currentPlatform] {
            return ProgressData::JsonOf(names, version, platform);
        },
        [count = completedFiles.Count()](const std::optional<Error>& error) {
            if (error) return LogError("❌ [进度保存] 保存失败: {0}", error->Message());
            Log("💾 [进度保存] 已保存 {0} 个已完成文件", count);
        });
}

void QueueBatchOptimizer::DeleteProgress() const try {
    if (!base::FileExists(_progressFilePath)) return;
    base::DeleteFile(_progressFilePath);
    Log("🗑️ [进度清理] 已删除进度文件");
} catch (const base::IoError& error) {
    LogError("❌ [进度清理] 删除失败: {0}", error.what());
}

void QueueBatchOptimizer::PrintStats() const {
    LogSummary("队列批量优化器", _stats);
    Log("\n💾 批量优化效果:");
    Log("   总批量写入次数: {0}", _stats.TotalBatchWrites);
    Log("   平均文件/批: {0:F1}", _stats.AverageFilesPerBatch);
    Log("   磁盘I/O减少: {0:F1}%", _stats.IoReduction(_stats.TotalBatchWrites));
    Log("\n📋 队列统计:");
    for (size_t queue = 0; queue < _stats.QueueCompleted.size(); ++queue) {
        Log("   队列{0}: 成功={1}, 失败={2}, 批量写入={3}次", queue, _stats.QueueCompleted[queue],
            _stats.QueueFailed[queue], _stats.QueueBatchWrites[queue]);
    }
}

}  // namespace lumbra::PatchDownloader
