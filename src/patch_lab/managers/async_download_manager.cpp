#include "patch_lab/managers/async_download_manager.h"

#include "base/files/files.h"
#include "base/files/paths.h"
#include "engine/application.h"
#include "engine/async/waits.h"
#include "engine/loop/console.h"

namespace lumbra::PatchDownloader {
namespace {

using engine::Console;
using enum DownloadStatus;

bool Refuse(std::string_view reason) {
    Console::Warning(base::Concat("[AsyncDownloadManager] ", reason));
    return false;
}

void LogError(std::string_view what, std::string_view message) {
    Console::Error(Format("[AsyncDownloadManager] {0}: {1}", what, message));
}

void LogFailedFile(const ResourceInfo& resource, const std::string& message) {
    LogError("下载文件失败 " + resource.name, message);
}

std::string UrlOf(std::string_view name) {
    return base::Concat(AsyncDownloadManager::placeholderHost.Get(), "/", name);
}

std::string ProgressFilePath() { return base::JoinPath(engine::Application::DataFolder(), kProgressFileName); }

}  // namespace

engine::Setting<std::string> AsyncDownloadManager::placeholderHost{"patch.placeholderHost",
                                                                   "https://files.lumbra.example"};

AsyncDownloadManager& AsyncDownloadManager::Instance() {
    static AsyncDownloadManager* instance = nullptr;
    if (!instance) {
        instance = new AsyncDownloadManager;
        instance->InitializePersistent();
    }
    return *instance;
}

void AsyncDownloadManager::InitializePersistent() {
    _persistentManagerObject = CreatePersistentObject("AsyncDownloadManager");
    _persistentManagerObject->AddComponent<DownloadManagerPersistence>()->Initialize(*this);
}

void AsyncDownloadManager::Cleanup() { engine::Destroy(std::exchange(_persistentManagerObject, nullptr)); }

engine::Future<bool> AsyncDownloadManager::StartDownloadAsync(int targetVersion, std::string platform) {
    return engine::Spawn(Start(targetVersion, std::move(platform)));
}

Task<bool> AsyncDownloadManager::Start(int targetVersion, std::string platform) {
    if (_status != Idle && _status != Cancelled) co_return Refuse("下载已在进行中");
    BeginRun();
    try {
        if (!co_await DownloadManifestInBackground()) co_return EndRun(false);
        co_await FilterResourcesAsync(targetVersion, std::move(platform));
        _progress = std::make_shared<DownloadProgressInfo>(
            DownloadProgressInfo{.totalFiles = _filteredResources.Count(),
                                 .currentFile = "",
                                 .totalBytes = _filteredResources.TotalLength()});
        co_return EndRun(co_await DownloadFilesAsync());
    } catch (const base::CancelledError&) {
        _status = Cancelled;
        _canResume = true;
    } catch (const std::exception& error) {
        LogError("下载失败", error.what());
        _status = Failed;
    }
    co_return false;
}

Task<bool> AsyncDownloadManager::Resume() {
    if (!_canResume) co_return Refuse("无法恢复下载");
    if (_status == Downloading) co_return Refuse("下载已在进行中");
    LoadProgress();
    BeginRun();
    try {
        if (_filteredResources.IsEmpty()) co_await FilterResourcesAsync(_config.targetVersion, _config.platform);
        co_return EndRun(co_await DownloadFilesAsync());
    } catch (const base::CancelledError&) {
        _status = Cancelled;
    }
    co_return false;
}

void AsyncDownloadManager::BeginRun() {
    DownloadConfig job = _config;
    if (job.outputDir.empty()) job.outputDir = engine::Application::DataFolder();
    _run = std::make_shared<FileRun>(std::move(job), _runCounts);
    _status = Downloading;
}

bool AsyncDownloadManager::EndRun(bool succeeded) {
    _status = succeeded ? Completed : Failed;
    return succeeded;
}

void AsyncDownloadManager::CancelDownload() {
    if (_status != Downloading) return;
    _run->Cancel();
    SaveProgress();
    _canResume = true;
}

Task<bool> AsyncDownloadManager::DownloadManifestInBackground() try {
    co_return (co_await _httpClient.Get(UrlOf("manifest.json"), _run->Token(), BodyLimit::Manifest())).IsSuccess();
} catch (const std::exception& error) {
    LogError("下载清单失败", error.what());
    co_return false;
}

Task<> AsyncDownloadManager::FilterResourcesAsync(int /*targetVersion*/, std::string /*platform*/) {
    co_await engine::DelayUnscaled(0.1);
    _filteredResources = std::vector<ResourceInfo>{{"test1.dat", 1024}, {"test2.dat", 2048}};
}

Task<bool> AsyncDownloadManager::DownloadFilesAsync() {
    _run->Plan(_filteredResources, _completedFiles);
    _run->Start(_semaphore,
                {.transfer = Bind<&AsyncDownloadManager::DownloadSingleFileAsync>(this), .onError = LogFailedFile});
    co_await _run->WhenEnded();
    if (_run->HasDroppedFiles()) throw base::CancelledError();
    co_return _runCounts->failedFiles == 0;
}

Task<bool> AsyncDownloadManager::DownloadSingleFileAsync(FileRun::File file) try {
    // The list's lengths are made up, so the body is not checked against them.
    const auto answer = co_await _httpClient.GetToFile(UrlOf(file.resource.name), file.outputPath, _run->Token());
    if (!answer.IsSuccess()) co_return false;
    _completedFiles.Add(file.resource.name);
    ++_progress->currentFiles;
    _progress->bytesDownloaded += file.resource.length;
    co_return true;
} catch (const std::exception& error) {
    LogFailedFile(file.resource, error.what());
    co_return false;
}

void AsyncDownloadManager::SaveProgress() const {
    const auto record = ProgressData::Of(_completedFiles.Names(), _config.targetVersion, _config.platform);
    base::ReplaceFile(ProgressFilePath(), record.ToJson(-1));
}

void AsyncDownloadManager::LoadProgress() {
    if (const auto saved = ProgressData::Read(ProgressFilePath())) {
        _completedFiles = saved->completedFiles ? NameSet(*saved->completedFiles) : NameSet();
    }
}

}  // namespace lumbra::PatchDownloader
