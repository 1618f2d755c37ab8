#include "assets/manifests/versions_manifest.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "base/crypto/digest.h"
#include "base/exception.h"
#include "base/files/paths.h"

namespace lumbra::BuildTool {
namespace {

base::DateTime LocalTime(const statx_timestamp& time) {
    const auto sinceEpoch = std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
    return base::DateTime::FromSystemTime(std::chrono::system_clock::time_point(sinceEpoch)).ToLocal();
}

}  // namespace

VersionFileInfo::VersionFileInfo(const std::string& filename)
    : Path(filename),
      Name(base::FileNameOf(filename)),
      Extension(base::ExtensionOf(filename)),
      NameWithoutExt(base::StemOf(filename)) {
    struct statx status{};
    if (statx(AT_FDCWD, filename.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &status) != 0 ||
        S_ISDIR(status.stx_mode)) {
        throw base::IoError("Could not find file '" + filename + "'.");
    }
    Length = static_cast<int64_t>(status.stx_size);
    // Not every file system knows when a file was made.
    CreationTime = LocalTime((status.stx_mask & STATX_BTIME) != 0 ? status.stx_btime : status.stx_mtime);
    LastAccessTime = LocalTime(status.stx_atime);
    LastWriteTime = LocalTime(status.stx_mtime);
    Hash = base::Md5HexOfFile(filename);
}

bool VersionFileInfo::IsSame(const VersionFileInfo& info) const {
    return Name == info.Name && Length == info.Length && Hash == info.Hash;
}

std::vector<VersionFileInfo> VersionsManifest::FindFilesByPatchVersion(int32_t patchVer) const {
    std::vector<VersionFileInfo> files = FindAllFiles();
    std::erase_if(files, [patchVer](const VersionFileInfo& file) { return int64_t{file.PatchVer} != patchVer; });
    return files;
}

std::vector<VersionFileInfo> VersionsManifest::FindAllFiles() const {
    std::vector<VersionFileInfo> files;
    if (!VersionFileInfos) return files;
    for (const auto& [key, file] : *VersionFileInfos) files.push_back(file);
    return files;
}

}  // namespace lumbra::BuildTool
