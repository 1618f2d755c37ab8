#pragma once

#include <cstdint>

#include "assets/manifests/record.h"

namespace lumbra::BuildTool {

/// The patch files that are installed on the device, by name.
struct LocalPatchAssetsManifest {
    struct LocalAssetsManifestInfo {
        int64_t length = 0;
        /// The patch version that brought the file.
        uint32_t patchVer = 0;
        Text hash;
    };

    Text Version = "";
    uint32_t PatchVer = 0;
    Map<LocalAssetsManifestInfo> Assets{std::in_place};

    [[nodiscard]] static Loaded<LocalPatchAssetsManifest> Load(const std::string& filename);
    [[nodiscard]] static Loaded<LocalPatchAssetsManifest> StringConvert(const std::string& yaml);
    [[nodiscard]] static std::optional<Error> Save(const std::string& filename,
                                                   const LocalPatchAssetsManifest& manifest);
};

/// A patch list, as a server or a first-install archive gives it.
struct PatchVersionAssetsManifest {
    struct PatchVersionAssetsManifestInfo {
        Text name;
        int64_t length = 0;
        uint32_t patchVer = 0;
        Text hash;
    };

    Text Version = "";
    uint32_t PatchVer = 0;
    /// What every device needs.
    List<PatchVersionAssetsManifestInfo> Assets{std::in_place};
    /// The further files of each language, by the language's name.
    Map<std::vector<PatchVersionAssetsManifestInfo>> ExtraAssets{std::in_place};

    [[nodiscard]] static Loaded<PatchVersionAssetsManifest> Load(const std::string& filename);
    [[nodiscard]] static Loaded<PatchVersionAssetsManifest> StringConvert(const std::string& yaml);
    [[nodiscard]] static std::optional<Error> Save(const std::string& filename,
                                                   const PatchVersionAssetsManifest& manifest);
};

/// Pairs app versions with asset versions. The keys carry no meaning.
struct VersionsCorrelationManifest {
    struct VersionsCorrelationManifestInfo {
        Text version;
        /// The asset version that goes with `version`.
        Text pathVersion;
    };

    Map<VersionsCorrelationManifestInfo> VersionsCorrelation{std::in_place};

    [[nodiscard]] static Loaded<VersionsCorrelationManifest> Load(const std::string& filename);
    [[nodiscard]] static Loaded<VersionsCorrelationManifest> StringConvert(const std::string& yaml);
    [[nodiscard]] static std::optional<Error> Save(const std::string& filename,
                                                   const VersionsCorrelationManifest& manifest);
};

}  // namespace lumbra::BuildTool
