#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "patch/install/patch_folder.h"
#include "patch/records/name_set.h"

// Which entries of a manifest still have to be fetched. Any thread; whatever takes a folder blocks, and throws IoError
// when the pending files cannot be read.

namespace lumbra::PatchDownloader {

/// "105" is 105 and "3.0.1001" is 1001; anything else is 0.
[[nodiscard]] int ParseVersionToInt(std::string_view version);

/// The entries up to that version, and those of exactly that version.
[[nodiscard]] std::vector<ResourceInfo> FilterResourcesByVersion(std::span<const ResourceInfo> allResources,
                                                                 int version);
[[nodiscard]] std::vector<ResourceInfo> FilterResourcesByExactVersion(std::span<const ResourceInfo> allResources,
                                                                      int version);

/// Compares the records alone: patch version, then hash, else crc and length.
[[nodiscard]] bool IsLocalResourceUpToDate(const ResourceInfo& localResource, const ResourceInfo& manifestResource);

/// The analysis's selection. It leaves in `completedFiles` only the names whose files are in place.
/// Throws ArgumentError when the manifest lists a name twice, ignoring case.
[[nodiscard]] std::vector<ResourceInfo> FilterExistingFilesWithTempRecords(
    const PatchFolder& folder, NameSet& completedFiles, std::span<const ResourceInfo> filteredResources,
    std::span<const ResourceInfo> remoteResources, int localMaxVersion, int targetVersion);

/// The entries of the local manifest whose file is missing or has another length than the entry states. It looks at
/// each file's size and reads none.
[[nodiscard]] std::vector<ResourceInfo> FindDamagedFiles(const PatchFolder& folder);

/// An older selection, by the local manifest alone.
[[nodiscard]] std::vector<ResourceInfo> FilterExistingFilesForAnalysis(const PatchFolder& folder,
                                                                       std::span<const ResourceInfo> resources);

/// The version-matched flow's selection among `kept`, the entries of the manifest up to the target.
[[nodiscard]] std::vector<ResourceInfo> ChooseDownloadTargets(const PatchFolder& folder,
                                                              std::span<const ResourceInfo> kept, int manifestCount,
                                                              int targetVersion);

[[nodiscard]] std::string FormatAnalysisFileSize(int64_t bytes);

}  // namespace lumbra::PatchDownloader
