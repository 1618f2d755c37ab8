#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/text/format.h"

namespace lumbra {

namespace Framework::Vcs {
struct AssetFullInfo;
struct Packages;
}  // namespace Framework::Vcs

/// What the download scene and the installers share: size texts, the files of the package database and their
/// differences, and boolean preferences. The database's files need `Game`, and so the main thread.
class DownloadUtility {
public:
    using AssetFullInfo = Framework::Vcs::AssetFullInfo;
    using Packages = Framework::Vcs::Packages;

    /// The flags of an asset's options.
    enum class AssetInformation : uint32_t { IsRequired = 1, Optional = 2 };

    static constexpr uint32_t Kb = 1024;
    static constexpr uint32_t Mb = 1024 * Kb;
    static constexpr uint32_t Gb = 1024 * Mb;

    static constexpr const char* BasePkgName = "base";
    static constexpr const char* RawPkgName = "rawdata";
    static constexpr const char* ZipPkgName = "underline";
    static constexpr const char* TyranoPkgName = "ot";
    static constexpr const char* GalleryPkgName = "og";
    static constexpr const char* HyBirdHotfixPkgName = "dll";
    static constexpr const char* AppVersionFile = "/v";

    static constexpr const char* Ratio = "%";
    static constexpr const char* AddStr = "+";
    static constexpr const char* slash = "/";
    static constexpr const char* semicolon = ":";
    static constexpr const char* comma = ",";
    static constexpr const char* underline = "_";

    // Sizes.

    /// At least 1.
    [[nodiscard]] static float ToKb(uint64_t bytes);
    [[nodiscard]] static float ToMb(uint64_t bytes) { return static_cast<float>(bytes) / Mb; }
    [[nodiscard]] static float ToGb(uint64_t bytes) { return static_cast<float>(bytes) / Gb; }
    /// "512B", "1.50KB", "2.00MB" or "1.25GB".
    [[nodiscard]] static std::string ToSmartSize(uint64_t bytes);
    [[nodiscard]] static std::string FormatAnalysisFileSize(int64_t bytes);

    // Texts. An empty one gives nothing.

    [[nodiscard]] static std::optional<std::string> Format(std::string_view formatStr, const auto&... args) {
        if (formatStr.empty()) return std::nullopt;
        return base::Format(formatStr, args...);
    }
    /// Resolves backslash escapes. An unknown one stays as it is.
    [[nodiscard]] static std::optional<std::string> Unescape(std::string_view text);
    [[nodiscard]] static std::optional<std::string> FormatUnescape(std::string_view text, const auto&... args) {
        return Unescape(base::Format(text, args...));
    }

    // The package database: the mirror's, and the local record of what is installed.

    [[nodiscard]] static std::string GetRemotePackagesFile();
    [[nodiscard]] static std::string GetLocalPackagesFile();
    /// Leaves the file wholly old or wholly new. Throws IoError.
    static void WriteLocalPackagesFile(const Packages& packages);
    /// A missing file is created, as an empty database. These throw IoError and MessageParseError.
    [[nodiscard]] static Packages LoadPackages(const std::string& path);
    [[nodiscard]] static Packages LoadLocalDb();
    [[nodiscard]] static Packages LoadRemoteDb();

    // The remote assets that are missing or have another MD5 locally. A null `local` counts as empty.

    [[nodiscard]] static constexpr bool IsSet(uint32_t val, AssetInformation information) {
        return (val & static_cast<uint32_t>(information)) != 0;
    }
    /// The size of the required ones.
    [[nodiscard]] static uint64_t GetNewestMinSize(const Packages* local, const Packages* remote);
    [[nodiscard]] static uint64_t GetNewestMaxSize(const Packages* local, const Packages* remote);
    /// Those with the given names, once for each package that lists them. Nothing without `remote` or names.
    [[nodiscard]] static std::optional<std::vector<AssetFullInfo>> GetNewestAssetFullInfo(
        const Packages* local, const Packages* remote, const std::set<std::string>& bundles);
    /// Appends those of one package.
    static void GetObsoletePackageAssets(const Packages* local, const Packages* remote, const std::string& pkgName,
                                         std::vector<AssetFullInfo>& list);

    // Files. Both throw IoError.

    /// The names of the files directly in the folder.
    [[nodiscard]] static std::vector<std::string> GetAllDownloadAssetsFiles(const std::string& path);
    /// In lower case.
    [[nodiscard]] static std::string GetFileMd5Hash(const std::string& file);

    // Preferences, stored as 1 and 0.

    /// Returns `value`.
    static bool SetBoolPlayerSetting(const std::string& key, bool value);
    /// An absent key is false, whatever the default.
    [[nodiscard]] static bool GetBoolPlayerSetting(const std::string& key, bool defaultValue = false);
};

}  // namespace lumbra
