#include "patch_lab/managers/stepped_downloader.h"

#include "base/files/paths.h"
#include "base/reflection/type_builder.h"
#include "base/scope_guard.h"
#include "engine/application.h"
#include "engine/loop/console.h"
#include "patch/records/manifest_text.h"
#include "patch/transfer/download_service.h"
#include "patch/transfer/stream.h"

namespace lumbra::PatchDownloader {
namespace {

using engine::Console;

constexpr int kFileTimeout = 120;

}  // namespace

void SteppedDownloader::Reflect(base::TypeBuilder<SteppedDownloader>& type) {
    using T = SteppedDownloader;
    type.Base<Component>()
        .Field<&T::platform>("platform")
        .Field<&T::targetResv>("targetResv")
        .Field<&T::outputDir>("outputDir")
        .Field<&T::maxConcurrent>("maxConcurrent")
        .Field<&T::enableResume>("enableResume")
        .Field<&T::totalProgressBar>("totalProgressBar")
        .Field<&T::statusText>("statusText")
        .Field<&T::progressText>("progressText");
}

void SteppedDownloader::OnCreate() {
    _downloadService = Owner().AddComponent<DownloadService>();
    for (int queue = 0; queue < kMaxQueues; ++queue) {
        Console::Log(base::Concat("🔍 totalProgressBar绑定状态: ", totalProgressBar ? "✅已绑定" : "❌未绑定"));
        if (totalProgressBar) Console::Log("🎯 totalProgressBar名称: " + totalProgressBar->Name());
    }
}

void SteppedDownloader::OnStart() { outputDir = Job().outputDir; }

DownloadConfig SteppedDownloader::Job() const {
    std::string folder =
        outputDir.empty() ? base::JoinPath(engine::Application::DataFolder(), _defaultFolder) : outputDir;
    return {platform, targetResv, std::move(folder), maxConcurrent, enableResume};
}

void SteppedDownloader::StoreParameters(std::string newPlatform, int newTargetResv, std::string newOutputDir,
                                        int newMaxConcurrent) {
    platform = std::move(newPlatform);
    targetResv = newTargetResv;
    if (!newOutputDir.empty()) outputDir = std::move(newOutputDir);
    maxConcurrent = newMaxConcurrent;
}

Task<> SteppedDownloader::Run(Task<> steps) {
    _run->Abandon();
    const auto run = _run = std::make_shared<FileRun>(Job(), _progress);
    _queueProgress = {};
    _isDownloading = true;
    // The steps clear the flag themselves, before their last report, unless they throw or are stopped.
    const base::ScopeGuard release([&] {
        if (_run == run && std::exchange(_isDownloading, false)) run->Abandon();
    });
    co_await steps;
}

Task<bool> SteppedDownloader::FetchManifest() const {
    return _downloadService->FetchManifest(_run->job.platform, _run->job.targetVersion, _run->job.outputDir);
}

std::vector<ResourceInfo> SteppedDownloader::ReadManifest() const {
    return DownloadService::ParseManifest(base::JoinPath(_run->job.outputDir, kRemoteManifestName));
}

Task<bool> SteppedDownloader::DownloadFromMirrors(ResourceInfo resource, std::string outputPath,
                                                  std::string platformName) const {
    const engine::CancelToken token = _run->Token();
    // The body goes to the disk as it comes, held to the entry's length, and the time-out ends a stalled transfer
    // rather than a slow one. What an attempt brought is not kept: the lab starts each file afresh.
    const StreamTarget target{.path = std::move(outputPath), .expected = resource.Expected()};
    const StreamOptions options{.idleSeconds = kFileTimeout, .gate = _run->Gate()};
    for (const std::string& url : _downloadService->BuildResourceUrls(resource, platformName)) {
        if (token.IsCancelled()) break;
        if (co_await DownloadService::StreamFile(url, target, options)) co_return true;
    }
    co_return false;
}

Task<bool> SteppedDownloader::DownloadAndCount(ResourceInfo resource, std::string outputPath,
                                               engine::ClampedSemaphore semaphore) {
    co_await semaphore.WaitCoroutine();
    const base::ScopeGuard release([&] { semaphore.Release(); });
    if (_run->IsCancelled()) co_return false;
    const bool succeeded = co_await DownloadFromMirrors(resource, std::move(outputPath), platform);
    CountFile(*_progress, resource, succeeded);
    if (succeeded && enableResume) _completedFiles.Add(resource.name);
    co_return true;
}

void SteppedDownloader::RecordFile(const FileRun::File& file, bool succeeded) {
    if (!succeeded) return;
    if (_run->job.enableResume) _completedFiles.Add(file.resource.name);
    UpdateQueueProgressOnComplete(file.queueIndex);
}

void SteppedDownloader::UpdateQueueProgressOnComplete(int queueIndex) {
    if (queueIndex >= 0 && queueIndex < kMaxQueues) ++_queueProgress[queueIndex];
}

std::string SteppedDownloader::ReportSetUpError(const std::exception& error) {
    Console::Error(Format("Download preparation error: {0}", base::Describe(error)));
    return base::Concat("❌ 准备下载时发生异常: ", error.what());
}

}  // namespace lumbra::PatchDownloader
