#include "installers/archive/check_zip_assets.h"

#include "base/files/files.h"
#include "base/text/parse.h"
#include "engine/async/routine.h"
#include "engine/async/waits.h"
#include "engine/loop/console.h"
#include "engine/loop/time.h"
#include "framework/files/unix_path.h"
#include "framework/log/rd.h"
#include "framework/net/body_floor.h"
#include "installers/archive/download_handler_file_range.h"
#include "installers/patch_files.h"

namespace lumbra {
namespace {

using engine::Console;
using engine::net::WebRequest;
using engine::net::WebResult;

constexpr int kWhole = 200;
constexpr int kPartial = 206;
constexpr int kRangeNotSatisfiable = 416;

uint64_t SizeOf(const std::string& path) { return base::FileSize(path).value_or(0); }

void LogNoMirrorLeft() { Console::Error("Download failed, no more remote urls."); }

BuildTool::LocalPatchAssetsManifest AsInstalled(const BuildTool::PatchVersionAssetsManifest& manifest) {
    BuildTool::LocalPatchAssetsManifest local;
    const auto record = [&local](const std::vector<PatchEntry>& entries) {
        for (const PatchEntry& entry : entries) RecordInstalled(local, entry);
    };
    if (manifest.Assets) record(*manifest.Assets);
    if (manifest.ExtraAssets) {
        for (const auto& [language, entries] : *manifest.ExtraAssets) record(entries);
    }
    return local;
}

}  // namespace

CheckZipAssets::CheckZipAssets(const std::string& zipfilePath, std::vector<std::string> remoteUris,
                               std::string zipVersion)
    : localVersionFile(LocalAssetManifestPath(zipfilePath)),
      zipVersionFile(UnixPath::Combine(zipfilePath, "bundles", "zip_Manifest.yaml")),
      remoteUris(std::move(remoteUris)),
      tempPath(UnixPath::Combine(zipfilePath, "temp")),
      savePath(UnixPath::Combine(zipfilePath, "zipFile.zip")),
      dawnloadVersion(std::move(zipVersion)),
      zipVersionDownBakeup(UnixPath::Combine(zipfilePath, "Patches", "zipVersionBackup")) {}

Task<> CheckZipAssets::GetZipSize(Callback<void(uint64_t)> action) {
    if (remoteUris.empty()) {
        Console::Error("There is no remote url to ask for the zip size.");
        co_return action(0);
    }
    Console::Log("zip url =" + ArchiveUrl());
    if (!co_await QuerySize()) co_return action(0);
    Console::Log(Format("zip size ={0}", fileSize));
    co_await engine::NextFrame();
    action(fileSize);
}

Task<bool> CheckZipAssets::QuerySize() {
    const auto request = co_await WebRequest::Head(ArchiveUrl()).SetIdleTimeout(installerIdleTimeout.Get());
    const auto size = base::TryParse<uint64_t>(request.ResponseHeader("Content-Length").value_or(""));
    if (!request.Succeeded() || !size) {
        Console::Error(request.Succeeded() ? "The answer has no valid Content-Length." : request.Error());
        co_return false;
    }
    fileSize = *size;
    co_return true;
}

Task<> CheckZipAssets::StartDownload() {
    if (!base::FileExists(tempPath) && base::FileExists(savePath)) {
        if (SizeOf(savePath) >= fileSize) co_return DownloadProgressCompleted.Raise();
        // `DownloadFile` leaves its partial file under the final name.
        base::MoveFile(savePath, tempPath);
    }
    if (remoteUris.empty()) co_return LogNoMirrorLeft();
    while (!co_await ResumeTemp()) {
        if (!AutoSelectRemoteUrl()) co_return LogNoMirrorLeft();
    }
    base::MoveFile(tempPath, savePath);
    DownloadProgressCompleted.Raise();
}

Task<bool> CheckZipAssets::ResumeTemp() {
    downloadedBytes = SizeOf(tempPath);
    if (fileSize > 0 && downloadedBytes >= fileSize) co_return true;

    auto request = WebRequest::Get(ArchiveUrl()).SetIdleTimeout(installerIdleTimeout.Get());
    WithBodyFloor(request);
    // Whether the rest comes or the whole, it is not longer than the archive.
    if (fileSize > 0) request.SetMaxBodySize(fileSize);
    const auto handler = std::make_shared<DownloadHandlerFileRange>(tempPath, request);
    handler->expectedSize = fileSize;
    handler->DownloadedSizeUpdateEvent += Bind<&CheckZipAssets::onProgress>(this);
    if (fileSize == 0) {
        handler->StartDownloadEvent += Bind(this, [this, source = handler.get()] { fileSize = source->FileSize(); });
    }
    Console::Log("[Download] SendWebRequest start");
    co_await request.SetHandler(handler);
    Console::Log(Format("[Download] SendWebRequest done {0} {1}", request.IsDone(), request.Error()));
    handler->Clean();

    const auto fault = Judge(request, tempPath);
    if (request.Result() == WebResult::ProtocolError || request.Result() == WebResult::ConnectionError) {
        Console::Log(Format("[Download] isHttpError true: {0}", request.Status()));
        co_return request.Status() == kRangeNotSatisfiable;
    }
    if (fault) Console::Log("[Download] isNetworkError true: " + *fault);
    co_return !fault;
}

Task<> CheckZipAssets::DownloadFile() {
    if (remoteUris.empty()) co_return LogNoMirrorLeft();
    do {
        Console::Log("Download zip file from " + ArchiveUrl());
        if (!co_await QuerySize()) co_return;
        if (co_await AppendToArchive()) co_return DownloadProgressCompleted.Raise();
    } while (AutoSelectRemoteUrl());
    LogNoMirrorLeft();
}

Task<bool> CheckZipAssets::AppendToArchive() {
    downloadedBytes = SizeOf(savePath);
    if (fileSize > 0 && downloadedBytes >= fileSize) co_return true;

    auto request = WebRequest::Get(ArchiveUrl())
                       .SetHeader("Range", Format("bytes={0}-{1}", downloadedBytes, fileSize))
                       .SetIdleTimeout(installerIdleTimeout.Get())
                       .SetBodyFloor(bodyFloorBytes.Get(), bodyFloorSeconds.Get())
                       .SetMaxBodySize(fileSize)
                       .SetHandler(std::make_shared<engine::net::AppendingFileHandler>(savePath));
    engine::RoutineHost reporter;
    reporter.Start(ReportEverySecond(request));
    co_await request;

    const auto fault = Judge(request, savePath);
    if (fault) RD::LogError(*fault);
    co_return !fault;
}

Task<> CheckZipAssets::ReportEverySecond(WebRequest request) const {
    for (uint64_t reported = 0;;) {
        const double start = engine::Time::Scaled();
        co_await engine::Delay(1);
        const uint64_t received = request.ReceivedBytes();
        const double speed = static_cast<double>(received - reported) / (engine::Time::Scaled() - start);
        reported = received;
        onProgress((request.Status() == kWhole ? 0 : downloadedBytes) + received, static_cast<float>(speed));
    }
}

std::optional<std::string> CheckZipAssets::Judge(const WebRequest& request, const std::string& path) const {
    const uint64_t size = SizeOf(path);
    if (fileSize > 0 && size > fileSize) {
        // A rest that does not fit belongs to another archive, and so may what came before it.
        base::DeleteFile(path);
        return Format("{0} bytes have arrived for an archive of {1}", size, fileSize);
    }
    if (!request.Succeeded()) return request.Error();
    const int status = request.Status();
    if (status != kWhole && status != kPartial) return Format("The answer {0} holds no archive", status);
    if (size >= fileSize) return std::nullopt;
    // A "whole" file that is too short is something else, such as a web page, and must not be continued.
    if (status == kWhole) base::DeleteFile(path);
    return Format("Only {0} of {1} bytes have arrived", size, fileSize);
}

void CheckZipAssets::SaveAssetFile() const {
    const auto [manifest, loadError] = BuildTool::PatchVersionAssetsManifest::Load(zipVersionFile);
    if (loadError) return Console::Error(loadError->ToString());
    // `Save` logs its own failure. The archive's manifest then stays for another try.
    if (BuildTool::LocalPatchAssetsManifest::Save(localVersionFile, AsInstalled(*manifest))) return;
    if (!base::TryDeleteFile(zipVersionFile)) Console::Warning("Cannot delete " + zipVersionFile);
    try {
        base::ReplaceFile(zipVersionDownBakeup, dawnloadVersion);
    } catch (const base::IoError& error) {
        Console::Error(Format("写入文件失败: {0}", error.what()));
    }
}

void CheckZipAssets::onProgress(uint64_t current, float speed) const {
    DownloadProgressChanged.Raise({.downloadedBytes = current, .totalBytes = fileSize, .downloadSpeed = speed});
}

bool CheckZipAssets::AutoSelectRemoteUrl() {
    const bool hasNext = remoteUrlIndex + 1 < std::ssize(remoteUris);
    remoteUrlIndex = hasNext ? remoteUrlIndex + 1 : 0;
    return hasNext;
}

std::string CheckZipAssets::GetRemoteUrl() const { return PatchesUrl(remoteUris[remoteUrlIndex]) + "/zip"; }

std::string CheckZipAssets::ArchiveUrl() const { return GetRemoteUrl() + "/" + dawnloadVersion + "/zipFile.zip"; }

}  // namespace lumbra
