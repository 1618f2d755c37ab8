#pragma once

#include <cstdint>

#include "assets/manifests/record.h"
#include "base/time/date_time.h"

namespace lumbra::BuildTool {

/// One file of a build.
struct VersionFileInfo {
    VersionFileInfo() = default;
    /// Describes a file on disk, but for the versions and the tag. Throws IoError.
    explicit VersionFileInfo(const std::string& filename);

    /// Whether the name, the length and the hash are equal.
    [[nodiscard]] bool IsSame(const VersionFileInfo& info) const;

    uint32_t BuildVer = 0;
    uint32_t PatchVer = 0;
    Text Path;
    Text Name;
    /// With its dot.
    Text Extension;
    Text NameWithoutExt;
    /// The MD5 of the content, in lower case.
    Text Hash;
    int64_t Length = 0;
    Text Tag;
    /// In local time.
    base::DateTime CreationTime;
    base::DateTime LastAccessTime;
    base::DateTime LastWriteTime;
};

/// The files of one build.
struct VersionsManifest {
    Text Ver = "0.1.0";
    int32_t BuildVer = 0;
    uint32_t PatchVer = 0;
    Map<VersionFileInfo> VersionFileInfos{std::in_place};

    [[nodiscard]] std::vector<VersionFileInfo> FindFilesByPatchVersion(int32_t patchVer) const;
    [[nodiscard]] std::vector<VersionFileInfo> FindAllFiles() const;

    [[nodiscard]] static Loaded<VersionsManifest> Load(const std::string& filename);
    [[nodiscard]] static std::optional<Error> Save(const std::string& filename, const VersionsManifest& manifest);
};

}  // namespace lumbra::BuildTool
