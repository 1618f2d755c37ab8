#include "patch/strategies/queue_runner.h"

#include "base/files/paths.h"
#include "base/scope_guard.h"
#include "engine/loop/console.h"
#include "framework/files/unix_path.h"
#include "patch/transfer/fetch.h"

namespace lumbra::PatchDownloader {

Task<std::optional<std::string>> StrategyJob::FetchBody(const ResourceInfo& resource) const try {
    const auto permit = co_await semaphore.Acquire();
    if (!permit) co_return std::nullopt;
    co_return co_await FetchFirst(downloadService->BuildResourceUrls(resource, platform),
                                  FetchOptions::ForStrategy(resource));
} catch (const std::exception& error) {
    engine::Console::Exception(error);
    co_return std::nullopt;
}

QueueRunner::QueueRunner(StrategyJob job, int queueCount, TransferStats& stats, NameSet& completedFiles)
    : _job(std::move(job)),
      _queues(_job.resources, queueCount),
      _stats(stats),
      _completedFiles(completedFiles),
      _buffers(queueCount),
      _isInPlace(_job.resources.Count()) {
    stats.Begin(_job.resources);
}

QueueRunner::~QueueRunner() { _gate.Close(); }

Task<QueueRunner::Step> QueueRunner::FetchNext(int queue) {
    const ResourceInfo& resource = _queues.Take(queue);
    if (_completedFiles.Contains(resource.name)) {
        MarkInPlace(resource);
        co_return {Outcome::Skipped, resource};
    }

    std::optional<std::string> body;
    if (base::IsInsideFolder(resource.name)) body = co_await _job.FetchBody(resource);
    if (!body) {
        ++_stats.FailedFiles;
        co_return {Outcome::Failed, resource};
    }
    ++_stats.DownloadedFiles;
    _stats.DownloadedBytes = AddLength(_stats.DownloadedBytes, std::ssize(*body));
    _buffers[queue].TotalBytes += std::ssize(*body);
    _buffers[queue].Files.push_back({&resource, std::move(*body)});
    co_return {Outcome::Fetched, resource};
}

QueueBuffer QueueRunner::TakeBuffer(int queue) { return std::exchange(_buffers[queue], {}); }

Task<int> QueueRunner::Write(QueueBuffer batch, Callback<void(const std::string&, const std::string&)> onError) {
    std::vector<NamedBody> files;
    for (QueueBuffer::File& file : batch.Files) files.push_back({file.resource->name, std::move(file.body)});
    const auto count = [&](int index, const WriteResult& result) {
        const ResourceInfo& resource = *batch.Files[index].resource;
        if (!result) return onError(UnixPath::Combine(_job.outputDir, resource.name), result.message);
        _completedFiles.Add(resource.name);
        MarkInPlace(resource);
    };
    co_return co_await WriteAll(_job.outputDir, std::move(files), {.gate = _gate}, count);
}

void QueueRunner::MarkInPlace(const ResourceInfo& resource) {
    _isInPlace[&resource - _job.resources.begin()] = true;
    ++_stats.WrittenFiles;
}

void QueueRunner::StartWorker(Task<> task) { _routines.Start(Counted(std::move(task), _workers)); }

void QueueRunner::StartWriter(Task<> task) { _writes.push_back(_routines.Start(Counted(std::move(task), _writers))); }

Task<> QueueRunner::Counted(Task<> task, int& running) {
    ++running;
    const base::ScopeGuard leave([&running] { --running; });
    co_await task;
}

Task<> QueueRunner::WhenWritten() {
    while (!_writes.empty()) {
        const engine::Routine write = _writes.back();
        _writes.pop_back();
        co_await write;
    }
}

bool QueueRunner::Finish() {
    for (int i = 0; i < _job.resources.Count(); ++i) {
        if (!_isInPlace[i]) _failedResources.push_back(_job.resources[i]);
    }
    _stats.FailedFiles = static_cast<int>(_failedResources.size());
    _stats.EndTime = FrameTime();
    return _failedResources.empty();
}

}  // namespace lumbra::PatchDownloader
