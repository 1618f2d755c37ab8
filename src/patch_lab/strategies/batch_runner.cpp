#include "patch_lab/strategies/batch_runner.h"

#include "base/scope_guard.h"
#include "engine/async/future.h"
#include "engine/async/waits.h"
#include "framework/files/unix_path.h"
#include "patch/log.h"

namespace lumbra::PatchDownloader {
namespace {

constexpr double kPollSeconds = 0.1;

}  // namespace

int64_t FileBatch::DownloadedBytes() const {
    int64_t sum = 0;
    for (const ResourceInfo& resource : Resources) {
        if (DownloadedData.contains(resource.name)) sum = AddLength(sum, resource.length);
    }
    return sum;
}

BatchRunner::BatchRunner(StrategyJob job, TransferStats& stats) : _job(std::move(job)), _stats(stats) {
    stats.Begin(_job.resources);
}

Task<> BatchRunner::DownloadBatchToMemory(FileBatch& batch) const {
    engine::RoutineHost fetches;
    for (const ResourceInfo& resource : batch.Resources) fetches.Start(DownloadSingleToMemory(resource, batch));
    while (batch.SuccessCount + batch.FailedCount < std::ssize(batch.Resources)) co_await engine::Delay(kPollSeconds);
}

Task<> BatchRunner::DownloadSingleToMemory(const ResourceInfo& resource, FileBatch& batch) const {
    std::optional<std::string> body = co_await _job.FetchBody(resource);
    if (!body) {
        ++batch.FailedCount;
        co_return LogWarning("⚠️ 下载失败: {0}", resource.name);
    }
    batch.DownloadedData[resource.name] = std::move(*body);
    batch.FetchedNames.push_back(resource.name);
    ++batch.SuccessCount;
}

Task<int> BatchRunner::WriteBatchToDisk(FileBatch& batch) {
    auto& bodies = batch.DownloadedData;
    std::vector<NamedBody> files;
    for (auto entry = bodies.begin(); entry != bodies.end(); ++entry) {
        files.push_back({entry.key(), std::move(entry.value())});
    }
    const auto noteFailure = [&](int index, const WriteResult& result) {
        if (result) return;
        const std::string& name = bodies.nth(index).key();
        LogFailedWriteTo(UnixPath::Combine(_job.outputDir, name), result.message);
        _unwrittenFiles += static_cast<int>(std::ranges::count(batch.FetchedNames, name));
    };
    const int written = co_await WriteAll(_job.outputDir, std::move(files), {.gate = _gate}, noteFailure);
    co_return static_cast<int>(bodies.size()) - written;
}

bool BatchRunner::Finish() {
    _stats.FailedFiles += _unwrittenFiles;
    _stats.EndTime = FrameTime();
    return _stats.FailedFiles == 0;
}

Task<> RunOn(engine::Component& strategy, Task<> run) {
    const engine::Completion<> outcome;
    const engine::Routine routine = strategy.StartRoutine(engine::CompleteWith(outcome, std::move(run)));
    const base::ScopeGuard stop([&routine] { routine.Stop(); });
    co_await routine;
    if (outcome.IsDone()) outcome.GetFuture().Result();
}

void LogFailedWriteTo(const std::string& path, const std::string& message) {
    LogError("❌ 写入失败 {0}: {1}", path, message);
}

}  // namespace lumbra::PatchDownloader
