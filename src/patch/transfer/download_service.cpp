#include "patch/transfer/download_service.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/reflection/type_builder.h"
#include "base/text/format.h"
#include "base/text/strings.h"
#include "engine/loop/console.h"
#include "patch/log.h"
#include "patch/records/manifest_text.h"
#include "patch/transfer/fetch.h"

namespace lumbra::PatchDownloader {
namespace {

/// Only the URLs that were refused: as many as the files of a failed update, at most.
struct RefusedStatuses {
    std::mutex lock;
    std::unordered_map<std::string, int> byUrl;
} refused;

void NoteStatus(const std::string& url, int status) {
    const std::scoped_lock locked(refused.lock);
    if (status >= 400) {
        refused.byUrl[url] = status;
    } else {
        refused.byUrl.erase(url);
    }
}

using base::Concat;
using engine::Console;

constexpr int kManifestTimeout = 5;

bool EndsWithFolder(std::string_view url, std::string_view folder) {
    return base::EndsWithIgnoreCase(url, Concat("/", folder));
}

std::string WithoutTrailingSlashes(std::string_view url) { return std::string(base::TrimEnd(url, "/")); }

/// Where a mirror keeps the folders of the versions, each with a slash at its end.
std::vector<std::string> VersionFoldersOf(std::string_view cdnBase, std::string_view platform) {
    if (base::IsBlank(cdnBase)) return {};
    std::string root = WithoutTrailingSlashes(base::Trim(cdnBase));
    if (!platform.empty() && !EndsWithFolder(root, platform))
        root = WithoutTrailingSlashes(Concat(root, "/", platform));

    std::vector<std::string> folders;
    for (const std::string_view folder : DownloadService::PatchDirectoryCandidates) {
        if (EndsWithFolder(root, folder)) return {root + "/"};
        folders.push_back(Concat(root, "/", folder, "/"));
    }
    return folders;
}

std::vector<std::string> FileUrls(const std::vector<std::string>& folders, int patchVer, std::string_view fileName) {
    const std::string number = base::ToText(patchVer);
    std::vector<std::string> urls(folders.size());
    // Each made once at its length.
    for (size_t i = 0; i < folders.size(); ++i) {
        std::string& url = urls[i];
        url.reserve(folders[i].size() + number.size() + 1 + fileName.size());
        url.append(folders[i]).append(number).append("/").append(fileName);
    }
    return urls;
}

void LogFailedWrite(const std::string& path, const WriteResult& result) {
    if (result.kind != WriteResult::Kind::Failed) return;
    Console::Error(Concat("❌ Async file write failed for ", path, ": ", result.message));
}

/// In the daily log too, where the quit line sends the reader: a ceiling's refusal names its setting there.
void LogRefusal(const std::string& text) { LogError("{0}", text); }

void LogFailure(const std::string& url, const std::string& path, const WriteResult& result) {
    if (result.kind == WriteResult::Kind::RefusedBody) LogRefusal(Format("❌ {0}: {1}", result.message, url));
    LogFailedWrite(path, result);
}

/// A body that came too slowly is said to have, since its status tells nothing: that came before the body. So is the
/// cause of a request that failed with no status or a good one, such as a line cut in mid-body.
void LogFailedRequest(const std::string& url, int status, const std::string& error, bool isTooSlow) {
    if (isTooSlow) return Console::Error(Format("❌ {0}: {1}", error, url));
    if (status >= 400 || error.empty()) return Console::Error(Format("❌ HTTP {0}: {1}", status, url));
    Console::Error(Format("❌ HTTP {0}: {1} ({2})", status, url, error));
}

void LogStreamFailure(const std::string& url, const std::string& path, const StreamResult& result) {
    if (result.written) return LogFailure(url, path, *result.written);
    if (!result) LogFailedRequest(url, result.status, result.error, result.isTooSlow);
}

}  // namespace

std::vector<std::string> NormalizeCdnUrls(const std::vector<std::string>& urls, std::string_view trailing) {
    std::vector<std::string> kept;
    for (const std::string& url : urls) {
        const std::string_view trimmed = base::TrimEnd(base::Trim(url), trailing);
        if (!trimmed.empty() && std::ranges::find(kept, trimmed) == kept.end()) kept.emplace_back(trimmed);
    }
    return kept;
}

void DownloadService::Reflect(base::TypeBuilder<DownloadService>& type) { type.Base<Component>(); }

void DownloadService::UpdateCdnSources(const std::optional<std::vector<std::string>>& cdnUrls) {
    _overrideCdnUrls = cdnUrls ? NormalizeCdnUrls(*cdnUrls) : std::vector<std::string>();
    _versionFolders.reset();
    if (!cdnUrls) {
        Console::Log("[DownloadService] Cleared override CDN list, fallback to default version info");
    } else if (_overrideCdnUrls.empty()) {
        Console::Warning(
            "[DownloadService] Override CDN list is empty after normalization, fallback to default version info");
    } else {
        Console::Log("[DownloadService] CDN sources updated: " + base::Join(_overrideCdnUrls, ", "));
    }
}

const std::vector<std::string>& DownloadService::GetActiveCdnSources() const {
    return _overrideCdnUrls.empty() ? versionInfo.Cdn() : _overrideCdnUrls;
}

std::vector<std::string> DownloadService::BuildPatchFileUrls(std::string_view cdnBase, std::string_view platform,
                                                             int patchVer, std::string_view fileName) {
    return FileUrls(VersionFoldersOf(cdnBase, platform), patchVer, fileName);
}

std::vector<std::string> DownloadService::BuildResourceUrls(const ResourceInfo& resource,
                                                            std::string_view platform) const {
    // The folders are the same for every file, and a run asks for them file by file.
    if (!_versionFolders || _versionFolders->platform != platform) {
        VersionFolders made{std::string(platform)};
        for (const std::string& mirror : GetActiveCdnSources()) {
            for (std::string& folder : VersionFoldersOf(mirror, platform)) made.folders.push_back(std::move(folder));
        }
        _versionFolders = std::move(made);
    }
    return FileUrls(_versionFolders->folders, resource.patchVer, resource.name);
}

Task<bool> DownloadService::FetchManifest(std::string platform, int targetResv, std::string outputDir) {
    try {
        base::CreateFolder(outputDir);
    } catch (const base::IoError& error) {
        Console::Error(Concat("❌ File write failed: ", error.what()));
        co_return false;
    }
    if (GetActiveCdnSources().empty()) {
        Console::Error("[DownloadService] No CDN sources available for manifest download");
        co_return false;
    }
    const std::string path = base::JoinPath(outputDir, kRemoteManifestName);
    for (const std::string& url : BuildResourceUrls({.name = kRemoteManifestName, .patchVer = targetResv}, platform)) {
        if (co_await FetchManifestFile(url, path, kManifestTimeout)) co_return true;
    }
    Console::Error(Format("Failed to download manifest for {0} v{1} from all CDN sources", platform, targetResv));
    co_return false;
}

Task<bool> DownloadService::FetchFile(std::string url, std::string outputPath, FetchOptions fetchOptions,
                                      WriteOptions options) {
    // The check goes with the write, so that a file takes one trip to the pool, straight from the network thread.
    fetchOptions.writeTo = {.path = outputPath, .options = std::move(options)};
    const FetchResult fetched = co_await Fetch(url, std::move(fetchOptions));
    NoteStatus(url, fetched.status);
    if (!fetched.written) {
        if (fetched.isTooLarge)
            LogRefusal(Format("❌ {0}: {1}: {2}", base::FileNameOf(outputPath), fetched.error, url));
        LogFailedRequest(url, fetched.status, fetched.error, fetched.isTooSlow);
        co_return false;
    }
    LogFailure(url, outputPath, *fetched.written);
    co_return static_cast<bool>(*fetched.written);
}

Task<bool> DownloadService::FetchManifestFile(std::string url, std::string outputPath, int timeoutSeconds) {
    FetchOptions fetchOptions = FetchOptions::ForMirror(timeoutSeconds);
    fetchOptions.limit = BodyLimit::Manifest();
    return FetchFile(std::move(url), std::move(outputPath), std::move(fetchOptions), {.check = CheckIsManifest()});
}

Task<bool> DownloadService::StreamFile(std::string url, StreamTarget target, StreamOptions options) {
    // The mirrors' headers, and the caller's own in place of any of the same name.
    engine::net::Fields headers = FetchOptions::ForMirror(0).headers;
    headers.insert(headers.end(), options.headers.begin(), options.headers.end());
    options.headers = std::move(headers);
    StreamResult result = co_await StreamToFile(url, target, options);
    // Bytes of another answer were never added to what was kept, so the same mirror may still serve the whole.
    if (!result && result.keptIsGone) {
        LogStreamFailure(url, target.path, result);
        result = co_await StreamToFile(url, target, options);
    }
    NoteStatus(url, result.status);
    LogStreamFailure(url, target.path, result);
    co_return static_cast<bool>(result);
}

Task<> DownloadService::DownloadManifestCoroutine(std::string platform, int targetResv, std::string outputDir,
                                                  Callback<void(bool)> onComplete) {
    onComplete(co_await FetchManifest(std::move(platform), targetResv, std::move(outputDir)));
}

Task<> DownloadService::DownloadFileCoroutine(std::string url, std::string outputPath, int timeoutSeconds,
                                              Callback<void(bool)> onComplete) {
    const StreamOptions options{.idleSeconds = static_cast<double>(timeoutSeconds), .flush = base::Flush::Durable};
    onComplete(co_await StreamFile(std::move(url), {.path = std::move(outputPath)}, options));
}

int DownloadService::RefusedStatusOf(const std::string& url) {
    const std::scoped_lock locked(refused.lock);
    const auto found = refused.byUrl.find(url);
    return found == refused.byUrl.end() ? 0 : found->second;
}

Task<bool> DownloadService::WriteFileAsync(std::string filePath, std::string data) {
    const WriteResult result = co_await WriteBody(filePath, std::move(data), {.flush = base::Flush::Durable});
    LogFailedWrite(filePath, result);
    co_return static_cast<bool>(result);
}

std::vector<ResourceInfo> DownloadService::ParseManifest(const std::string& manifestPath) {
    if (!base::FileExists(manifestPath)) throw base::IoError("Manifest file not found: " + manifestPath);
    return ParseManifestText(base::ReadTextFile(manifestPath));
}

int DownloadService::GetManifestPatchVersion(const std::string& manifestPath) {
    try {
        return base::FileExists(manifestPath) ? ParseManifestHeader(base::ReadTextFile(manifestPath)) : -1;
    } catch (const base::IoError& error) {
        Console::Error(Concat("Failed to read manifest version from ", manifestPath, ": ", error.what()));
        return -1;
    }
}

}  // namespace lumbra::PatchDownloader
