#include "installers/cdn/assets_updator.h"

#include "assets/localization/localization.h"
#include "base/crypto/digest.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/text/unicode.h"
#include "channels/analytics/td_submit_common.h"
#include "engine/application.h"
#include "engine/async/pool.h"
#include "engine/async/waits.h"
#include "engine/loop/time.h"
#include "engine/net/http_client.h"
#include "engine/net/url.h"
#include "framework/files/unix_path.h"
#include "framework/log/zorv_debug.h"
#include "framework/net/body_ceiling.h"
#include "framework/net/body_floor.h"
#include "patch/records/manifest_text.h"
#include "patch/records/resource_info.h"

namespace lumbra {
namespace {

using BuildTool::LocalPatchAssetsManifest;
using engine::Application;
using engine::net::RequestState;
using engine::net::WebRequest;
using PatchDownloader::WriteResult;

constexpr double kRetrySeconds = 2;
constexpr int kResumeFilesPerFrame = 100;
constexpr int kDownloadStartedStage = 4;

WebRequest NewRequest(const std::string& url) {
    // The client would throw for a malformed address, which is only one more mirror that fails.
    auto request = engine::net::HostOf(url) ? engine::net::HttpClient{.timeout = 0}.NewRequest(url) : WebRequest(url);
    return request.SetIdleTimeout(installerIdleTimeout.Get());
}

void LogFailure(const std::string& line, const WebRequest& request, const BodyLimit& limit) {
    ZORVDebug::LogError(line);
    if (StateOf(request) == RequestState::Finished) return;
    const std::string error = limit.ErrorOf(request);
    ZORVDebug::LogError(error.empty() ? "No Exception" : error + "\n");
}

/// Runs file work on the pool. False, after logging it, on an IoError.
Task<bool> TryOnPool(Callback<void()> work) {
    try {
        co_await engine::RunOnPool(std::move(work));
        co_return true;
    } catch (const base::IoError& error) {
        ZORVDebug::LogError(error.what());
        co_return false;
    }
}

/// The data folder's copy if there is one, else the built-in one.
std::optional<LocalPatchAssetsManifest> LoadLocalManifest() {
    if (const auto path = LocalAssetManifestPath(Application::DataFolder()); base::FileExists(path)) {
        ZORVDebug::Log("persistentDataPath:" + path);
        return LocalPatchAssetsManifest::Load(path).first;
    }
    const auto path = LocalAssetManifestPath(Application::BuiltinFolder());
    ZORVDebug::Log("streamingAssetsPath:" + path);
    try {
        const auto bytes = engine::net::ReadLocalUrl(engine::net::UrlOfPath(path));
        return LocalPatchAssetsManifest::StringConvert(base::DecodeText(bytes)).first;
    } catch (const base::IoError& error) {
        ZORVDebug::Log(error.what());
        return std::nullopt;
    }
}

bool IsInstalled(const PatchEntry& entry, const std::optional<LocalPatchAssetsManifest>& local) {
    if (!local || !local->Assets || !entry.name) return false;
    const auto found = local->Assets->find(*entry.name);
    return found != local->Assets->end() && found->second.hash == entry.hash;
}

/// Absent when the file cannot be read.
std::optional<std::string> GetFileHash(const std::string& path) {
    try {
        return base::Md5HexOfFile(path);
    } catch (const base::IoError&) {
        return std::nullopt;
    }
}

Task<WriteResult> SaveFile(std::string bytes, std::string folder, const PatchEntry& entry) {
    return PatchDownloader::WriteUnder(std::move(folder), *entry.name, std::move(bytes), CheckedByHash(entry));
}

}  // namespace

AssetsUpdator::AssetsUpdator(std::string newVersion, std::vector<std::string> downloadUrls,
                             Handle<engine::Component> host)
    : downloadUrls(std::move(downloadUrls)), patchVersion(std::move(newVersion)), hostBehaviour(std::move(host)) {}

void AssetsUpdator::SetQueueDownloadConfig(bool useQueueDownload, int maxQueues, int maxConcurrent) {
    this->useQueueDownload = useQueueDownload;
    this->maxQueues = maxQueues;
    this->maxConcurrent = maxConcurrent;
    InitializeQueues();
}

Task<bool> AssetsUpdator::TryMirrors(Callback<Task<Attempt>(std::string)> attempt) const {
    for (size_t failures = 0; failures < downloadUrls.size(); ++failures) {
        if (failures > 0) {
            ZORVDebug::LogWarning(Format("Retrying... Attempt {0}/{1}", failures, downloadUrls.size()));
            co_await engine::Delay(kRetrySeconds);
        }
        const Attempt result = co_await attempt(downloadUrls[failures]);
        if (result != Attempt::TryNextMirror) co_return result == Attempt::Succeeded;
    }
    ZORVDebug::LogError("Max retry limit reached. Aborting.");
    co_return false;
}

// The manifest check.

void AssetsUpdator::CheckUpdate() { hostBehaviour->StartRoutine(DownManifest()); }

Task<> AssetsUpdator::DownManifest() {
    _download.Stop();
    serverPatch.reset();
    needDownAssets.clear();
    currentDownAssets.clear();
    if (!CheckDownDirectory() || !co_await TryMirrors(Bind<&AssetsUpdator::FetchManifest>(this))) {
        co_return DownManifestError(true);
    }
    co_await CheckForResume();
    GetNeedDownAssetsSize();
    DownManifestError(false);
    co_await engine::NextFrame();
}

bool AssetsUpdator::CheckDownDirectory() {
    downCashPath = UnixPath::Combine(Application::DataFolder(), "cache");
    persistentPath = UnixPath::Combine(Application::DataFolder(), "bundles");
    ZORVDebug::Log("downCashPath:" + downCashPath);
    ZORVDebug::Log("persistentPath:" + persistentPath);
    try {
        base::CreateFolder(downCashPath);
        base::CreateFolder(persistentPath);
        return true;
    } catch (const base::IoError& error) {
        ZORVDebug::LogError(error.what());
        return false;
    }
}

Task<AssetsUpdator::Attempt> AssetsUpdator::FetchManifest(std::string mirror) {
    const std::string url = UnixPath::Combine(PatchesUrl(mirror), patchVersion, PatchDownloader::kRemoteManifestName);
    const auto request = co_await manifestCeiling.On(NewRequest(url));
    if (request.Succeeded() && CheckNeedDownAssets(request.Text())) co_return Attempt::Succeeded;
    LogFailure("DownManifest Error  path:" + url, request, BodyLimit::Manifest());
    co_return Attempt::TryNextMirror;
}

bool AssetsUpdator::CheckNeedDownAssets(const std::string& text) {
    localPatch = LoadLocalManifest();
    auto [remote, error] = BuildTool::PatchVersionAssetsManifest::StringConvert(text);
    if (error || !remote->Assets) {
        ZORVDebug::LogError(error ? "StringConvert PatchVersionAssetsManifest Error, DataAsText: " + text
                                  : "mainifest.Assets is null");
        return false;
    }
    serverPatch = std::move(remote);
    if (localPatch && !localPatch->Assets) ZORVDebug::LogError("localPatch.Assets is null");

    SelectChanged(*serverPatch->Assets);
    const auto language = EasyLocalization::Localization::Instance().CurrentLanguage();
    const auto& extras = serverPatch->ExtraAssets;
    if (language && extras && extras->contains(language->Name())) SelectChanged(extras->at(language->Name()));
    return true;
}

void AssetsUpdator::SelectChanged(const std::vector<PatchEntry>& entries) {
    for (const PatchEntry& entry : entries) {
        const std::string name = entry.name.value_or("");
        if (IsInstalled(entry, localPatch)) {
            // A language's file that is in place must not give way to the common file of its name.
            needDownAssets.erase(name);
        } else {
            needDownAssets[name] = entry;
        }
    }
}

Task<> AssetsUpdator::CheckForResume() {
    already.clear();
    std::vector<std::string> files;
    try {
        files = base::ListFiles(downCashPath);
    } catch (const base::IoError& error) {
        ZORVDebug::LogWarning(error.what());
    }
    for (int examined = 0; const std::string& path : files) {
        if (++examined % kResumeFilesPerFrame == 0) co_await engine::NextFrame();
        const std::string name = base::FileNameOf(path);
        if (!needDownAssets.contains(name)) continue;
        const auto expected = needDownAssets.at(name).hash;
        const auto hash = co_await engine::RunOnPool([path] { return GetFileHash(path); });
        if (hash && hash == expected) already[name] = *hash;
    }
}

void AssetsUpdator::GetNeedDownAssetsSize() {
    int64_t sum = 0;
    for (const auto& [name, entry] : needDownAssets) {
        if (!already.contains(name)) sum = PatchDownloader::AddLength(sum, entry.length);
    }
    totalBytes = sum;
    downloadBytes = 0;
}

// The download.

void AssetsUpdator::StartDownPath() {
    if (!serverPatch) return ZORVDebug::LogError("serverPatch is null");
    if (_download.IsRunning()) return;
    TDSubmitCommon::FirstDownload(kDownloadStartedStage);
    _download = hostBehaviour->StartRoutine(DownPath());
}

Task<> AssetsUpdator::DownPath() {
    const bool isInstalled = co_await FetchMissingFiles() && co_await InstallFiles();
    // The callback may start the next download.
    _download = {};
    isInstalled ? copyFileCallback() : OnNetworkError();
}

Task<bool> AssetsUpdator::FetchMissingFiles() {
    _unreportedBytes = 0;
    _lastReportTime = engine::Time::Scaled();
    for (const auto& [name, entry] : decltype(needDownAssets)(needDownAssets)) {
        if (already.contains(name) || currentDownAssets.contains(name)) continue;
        if (!base::IsInsideFolder(name)) {
            ZORVDebug::LogError("[AssetsUpdator] The name lies outside the download folder: " + name);
            co_return false;
        }
        if (!co_await TryMirrors([&](std::string mirror) { return FetchFile(entry, std::move(mirror)); })) {
            co_return false;
        }
        currentDownAssets.insert(name);
    }
    co_return true;
}

Task<AssetsUpdator::Attempt> AssetsUpdator::FetchFile(PatchEntry entry, std::string mirror) {
    const std::string url = PatchFileUrl(mirror, entry);
    auto request = NewRequest(url);
    const BodyLimit limit{entry.length};
    limit.On(request);
    WithBodyFloor(request);
    co_await request;
    ReportSpeed();
    if (request.Succeeded()) {
        const uint64_t size = request.Body().size();
        const WriteResult saved = co_await SaveFile(request.TakeBody(), downCashPath, entry);
        if (saved) {
            _unreportedBytes += size;
            downloadBytes += size;
            co_return Attempt::Succeeded;
        }
        ZORVDebug::LogError(saved.message);
        // Another mirror cannot help the disk.
        if (saved.kind != WriteResult::Kind::RefusedBody) co_return Attempt::GiveUp;
    }
    LogFailure(Format("Down AB Fail state:{0}  path:{1}", StateOf(request), url), request, limit);
    co_return Attempt::TryNextMirror;
}

void AssetsUpdator::ReportSpeed() {
    if (engine::Time::Scaled() - _lastReportTime < 1) return;
    _lastReportTime = engine::Time::Scaled();
    downloadSpeedCallback(std::exchange(_unreportedBytes, 0));
}

Task<bool> AssetsUpdator::InstallFiles() {
    const auto files = needDownAssets;
    downFinishCallback();
    std::vector<PatchEntry> installed;
    for (int done = 0; const auto& [name, entry] : files) {
        if (co_await InstallFile(name)) installed.push_back(entry);
        DownFinishOne(static_cast<int>(files.size()), ++done);
    }
    const bool isWhole = installed.size() == files.size();
    if (!co_await UpdateVersion(std::move(installed)) || !isWhole) co_return false;

    needDownAssets.clear();
    // Leftovers only take up room.
    co_await TryOnPool([cache = downCashPath, responses = UnixPath::Combine(Application::DataFolder(), "HTTPCache")] {
        base::DeleteFolder(cache);
        base::DeleteFolder(responses);
    });
    co_return true;
}

Task<bool> AssetsUpdator::InstallFile(std::string name) {
    const auto from = PatchDownloader::PathUnder(downCashPath, name);
    const auto to = PatchDownloader::PathUnder(persistentPath, name);
    if (from && to && co_await TryOnPool([from, to] { base::CopyFile(*from, *to); })) {
        havaDll = havaDll || IsDllFile(name);
        co_return true;
    }
    // The cached copy may be what failed, so another try fetches it again.
    already.erase(name);
    currentDownAssets.erase(name);
    co_return false;
}

Task<bool> AssetsUpdator::UpdateVersion(std::vector<PatchEntry> installed) {
    // The record must not reach the disk before the files do.
    if (!installed.empty() && !co_await TryOnPool([folder = persistentPath] { base::SyncFileSystem(folder); })) {
        co_return false;
    }
    if (!localPatch) localPatch.emplace();
    for (const PatchEntry& entry : installed) RecordInstalled(*localPatch, entry);
    co_return !LocalPatchAssetsManifest::Save(LocalAssetManifestPath(Application::DataFolder()), *localPatch);
}

}  // namespace lumbra
