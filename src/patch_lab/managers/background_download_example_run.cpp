#include "base/files/files.h"
#include "base/files/paths.h"
#include "engine/async/waits.h"
#include "engine/loop/console.h"
#include "patch/records/manifest_text.h"
#include "patch/transfer/fetch.h"
#include "patch_lab/managers/background_download_example.h"
#include "patch_lab/managers/run_texts.h"

namespace lumbra::PatchDownloader {
namespace {

using base::Concat;
using engine::CancelToken;
using engine::Console;
using engine::net::StatusName;
using Example = BackgroundDownloadExample;

constexpr int kFilesBetweenSaves = 10;

std::string UrlOf(std::string_view mirror, const DownloadConfig& job, std::string_view name) {
    return Format("{0}/{1}/Patches/{2}/{3}", mirror, job.platform, job.targetVersion, name);
}

std::string ManifestPathOf(const DownloadConfig& job) {
    return base::JoinPath(job.outputDir, Format("patch_assets_Manifest_{0}_{1}.yaml", job.platform, job.targetVersion));
}

}  // namespace

Task<bool> Example::ExecuteDownloadAsync(FileRun& run) {
    base::CreateFolder(run.job.outputDir);
    SetStatus(DownloadStatus::Downloading, "📥 下载清单文件中...");
    if (!co_await DownloadManifestAsync(run)) {
        SetStatus(DownloadStatus::Failed, "❌ 清单下载失败");
        co_return false;
    }
    PrepareDownloadTasksAsync(run);
    const DownloadProgressInfo& progress = *CurrentProgress();
    SetStatus(DownloadStatus::Downloading, RunTexts::Preparing(progress.totalFiles));
    co_await ExecuteDownloadTasksAsync(run, {run.job.maxConcurrent, run.job.maxConcurrent});
    run.Token().ThrowIfCancelled();

    if (progress.failedFiles > 0) {
        SetStatus(DownloadStatus::Failed, Format("⚠️ 下载完成，但有 {0} 个文件失败", progress.failedFiles));
        DownloadEvents::TriggerDownloadCompleted(false);
        co_return false;
    }
    SetStatus(DownloadStatus::Completed, "✅ 所有文件下载完成!");
    DownloadEvents::TriggerDownloadCompleted(true);
    ResumeFileOf(run.job).Delete();
    CheckResumableState();
    Console::Log(RunTexts::Totals(progress));
    co_return true;
}

void Example::EndCancelled(const FileRun& run) {
    SetStatus(DownloadStatus::Cancelled, "⏹️ 下载已取消");
    SaveProgress(run);
    CheckResumableState();
}

Task<bool> Example::DownloadManifestAsync(const FileRun& run) try {
    const std::string path = ManifestPathOf(run.job);
    for (const std::string& mirror : _versionInfo.Cdn()) {
        const std::string url = UrlOf(mirror, run.job, kRemoteManifestName);
        Console::Log("🔗 尝试下载清单: " + url);
        if (_networkLibrary != NetworkLibrary::EngineWebRequest) {
            if (co_await DownloadFileWithHttpClientAsync(url, path, run.Token())) co_return true;
            if (_networkLibrary != NetworkLibrary::HttpClient) continue;
            Console::Warning("⚠️ HttpClient下载失败，自动切换到EngineWebRequest重试...");
            _networkLibrary = NetworkLibrary::EngineWebRequest;
            DownloadEvents::TriggerStatusChanged(DownloadStatus::Downloading, "切换到EngineWebRequest...");
        }
        if (co_await DownloadFileWithEngineWebRequestAsync(url, path, run.Token())) co_return true;
    }
    Console::Error("❌ 从所有CDN源下载清单失败");
    co_return false;
} catch (const std::exception& error) {
    Console::Error(Concat("❌ 下载清单时出错: ", error.what()));
    co_return false;
}

Task<bool> Example::DownloadFileWithHttpClientAsync(std::string url, std::string localPath, CancelToken token) try {
    const auto answer = co_await _httpClient.GetToFile(std::move(url), localPath, std::move(token), CheckIsManifest(),
                                                       BodyLimit::Manifest());
    if (answer.IsSuccess()) {
        Console::Log("✅ HttpClient下载成功: " + localPath);
    } else {
        Console::Error("❌ HttpClient下载失败: HTTP " + StatusName(answer.status));
    }
    co_return answer.IsSuccess();
} catch (const std::exception& error) {
    Console::Error(Concat("❌ HttpClient下载出错: ", error.what()));
    co_return false;
}

Task<bool> Example::DownloadFileWithEngineWebRequestAsync(std::string url, std::string localPath,
                                                          CancelToken token) try {
    const auto [success, error] = co_await _webRequestWrapper->DownloadFileAsync(
        std::move(url), localPath, std::move(token), CheckIsManifest(), BodyLimit::Manifest());
    if (success) {
        Console::Log("✅ EngineWebRequest下载成功: " + localPath);
    } else {
        Console::Error(Concat("❌ EngineWebRequest下载失败: ", error));
    }
    co_return success;
} catch (const std::exception& error) {
    Console::Error(Concat("❌ EngineWebRequest下载出错: ", error.what()));
    co_return false;
}

std::vector<ResourceInfo> Example::ParseManifestLocal(const std::string& path) {
    if (!base::FileExists(path)) throw base::IoError("Manifest file not found: " + path);
    return ParseManifestText(base::ReadTextFile(path), ManifestKeys::Extended);
}

void Example::PrepareDownloadTasksAsync(FileRun& run) {
    const int version = run.job.targetVersion;
    const std::vector<ResourceInfo> parsed = ParseManifestLocal(ManifestPathOf(run.job));
    const ResourceList kept = EntriesOfVersions(parsed, version, version);
    Console::Log(RunTexts::Filtered(kept.Count(), parsed.size(), version));
    LoadProgress(run);
    run.Plan(kept, _completedFiles);
    Console::Log(RunTexts::FirstQueues(kept));
    UpdateProgress();
    Console::Log(RunTexts::Preparing(kept.Count()));
}

Task<> Example::ExecuteDownloadTasksAsync(FileRun& run, CrossPlatformSemaphore semaphore) {
    if (CurrentProgress()->currentFiles == CurrentProgress()->totalFiles) Console::Log("📝 所有文件已下载完成");
    run.Start(
        semaphore,
        {.transfer = [this, &run](FileRun::File file) { return DownloadSingleResourceAsync(run, std::move(file)); },
         .onCounted = [this, &run](const FileRun::File& file, bool ok) { OnFileCounted(run, file.resource, ok); },
         .onError =
             [](const ResourceInfo& resource, const std::string& message) {
                 Console::Error(Format("❌ 下载文件失败 {0}: {1}", resource.name, message));
             }});
    co_await run.WhenEnded();
}

Task<bool> Example::DownloadSingleResourceAsync(const FileRun& run, FileRun::File file) {
    if (run.job.simulateSlowDownload) {
        Console::Log(RunTexts::SimulatedDelay(run.job, file));
        co_await engine::WithCancel(engine::DelayUnscaled(run.job.downloadDelaySeconds), run.Token());
    }
    CurrentProgress()->currentFile = file.resource.name;
    for (const std::string& mirror : _versionInfo.Cdn()) {
        if (run.IsCancelled()) break;
        if (co_await TryUrl(UrlOf(mirror, run.job, file.resource.name), file, run.Token())) co_return true;
    }
    co_return false;
}

Task<bool> Example::TryUrl(std::string url, FileRun::File file, CancelToken token) try {
    const BodyCheck check = CheckAgainst(file.resource);
    if (_networkLibrary == NetworkLibrary::EngineWebRequest) {
        const auto [success, error] =
            co_await _webRequestWrapper->DownloadFileAsync(url, file.outputPath, token, check, {file.resource.length});
        if (!success) Console::Warning(Format("⚠️ EngineWebRequest下载失败 {0}: {1}", url, error));
        co_return success;
    }
    const auto answer = co_await _httpClient.GetToFile(url, file.outputPath, token, check, {file.resource.length});
    if (!answer.IsSuccess())
        Console::Warning(Format("⚠️ HttpClient下载失败 {0}: HTTP {1}", url, StatusName(answer.status)));
    co_return answer.IsSuccess();
} catch (const std::exception& error) {
    Console::Warning(Format("⚠️ URL下载失败 {0}: {1}", url, error.what()));
    co_return false;
}

void Example::OnFileCounted(const FileRun& run, const ResourceInfo& resource, bool succeeded) {
    if (run.job.enableResume) {
        if (succeeded) _completedFiles.Add(resource.name);
        if (CurrentProgress()->currentFiles % kFilesBetweenSaves == 0) SaveProgress(run);
    }
    UpdateProgress();
}

}  // namespace lumbra::PatchDownloader
