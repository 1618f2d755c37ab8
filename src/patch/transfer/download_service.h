#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/settings.h"
#include "engine/scene/component.h"
#include "framework/net/body_ceiling.h"
#include "framework/vocabulary.h"
#include "patch/records/resource_info.h"
#include "patch/records/version_info.h"
#include "patch/transfer/fetch.h"
#include "patch/transfer/stream.h"
#include "patch/transfer/write.h"

namespace lumbra::PatchDownloader {

/// The way to the mirrors: it knows their layout and fetches from them, but decides nothing about which files are
/// needed. It logs to the engine's console. Main thread only, unless a member says otherwise.
class DownloadService : public engine::Component {
public:
    static constexpr std::string_view PatchDirectoryCandidates[] = {"Patches", "patch"};

    static void Reflect(base::TypeBuilder<DownloadService>& type);

    const VersionInfo versionInfo = VersionInfo::CreateDefault();

    /// Blank entries and repeats are dropped. With none left, the mirrors of `versionInfo` are active again.
    void UpdateCdnSources(const std::optional<std::vector<std::string>>& cdnUrls);
    /// Not to be held across a wait: take the snapshot for that.
    [[nodiscard]] const std::vector<std::string>& GetActiveCdnSources() const;
    [[nodiscard]] std::vector<std::string> GetActiveCdnSourcesSnapshot() const { return GetActiveCdnSources(); }

    /// The candidate URLs of one file on one mirror. They are not escaped.
    [[nodiscard]] static std::vector<std::string> BuildPatchFileUrls(std::string_view cdnBase,
                                                                     std::string_view platform, int patchVer,
                                                                     std::string_view fileName);
    /// Those of every active mirror, in order.
    [[nodiscard]] std::vector<std::string> BuildResourceUrls(const ResourceInfo& resource,
                                                             std::string_view platform) const;

    /// Stores the manifest of that version as "patch_assets_Manifest.yaml" in `outputDir`.
    Task<bool> FetchManifest(std::string platform, int targetResv, std::string outputDir);
    /// One GET, whose body is held in memory and replaces the file if it passes `options.check`. Every failure is
    /// logged and gives false; one past `fetchOptions.limit` also names the file and the ceiling.
    static Task<bool> FetchFile(std::string url, std::string outputPath, FetchOptions fetchOptions,
                                WriteOptions options = {});
    /// The same for a manifest, whose body may be no larger than `manifestCeiling`.
    static Task<bool> FetchManifestFile(std::string url, std::string outputPath, int timeoutSeconds);
    /// One GET whose body streams to the disk and replaces the target when it is whole and sound. The time-out counts
    /// time without progress. When the bytes that an earlier attempt kept cannot be continued, the file is fetched
    /// once more, whole. Every failure is logged and gives false.
    static Task<bool> StreamFile(std::string url, StreamTarget target, StreamOptions options = {});

    /// The manifest fetch and a streamed file, as routines that report once through a callback.
    Task<> DownloadManifestCoroutine(std::string platform, int targetResv, std::string outputDir,
                                     Callback<void(bool)> onComplete = nullptr);
    static Task<> DownloadFileCoroutine(std::string url, std::string outputPath, int timeoutSeconds,
                                        Callback<void(bool)> onComplete = nullptr);

    /// The error status with which the last GET of a file at this URL was answered, 0 for none, such as 404 for a file
    /// that the mirror does not have. Any thread.
    [[nodiscard]] static int RefusedStatusOf(const std::string& url);

    /// False after a logged failure, which leaves the old file.
    static Task<bool> WriteFileAsync(std::string filePath, std::string data);

    /// Throws IoError, also for a missing file. Any thread.
    [[nodiscard]] static std::vector<ResourceInfo> ParseManifest(const std::string& manifestPath);
    /// The header's version, or -1. Any thread.
    [[nodiscard]] static int GetManifestPatchVersion(const std::string& manifestPath);

private:
    /// Where the active mirrors keep the versions for one platform, each folder with a slash at its end.
    struct VersionFolders {
        std::string platform;
        std::vector<std::string> folders;
    };

    std::vector<std::string> _overrideCdnUrls;
    /// Made again after the mirrors or the platform change.
    mutable std::optional<VersionFolders> _versionFolders;
};

/// Without blank entries and repeats; each trimmed of white space and then of the `trailing` characters.
[[nodiscard]] std::vector<std::string> NormalizeCdnUrls(const std::vector<std::string>& urls,
                                                        std::string_view trailing = {});

}  // namespace lumbra::PatchDownloader
