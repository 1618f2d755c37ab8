#pragma once

#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "patch/records/resource_info.h"

namespace lumbra::PatchDownloader {

/// What a run or an analysis has found to be in place.
struct FinalMerge {
    ResourceList filteredResources;
    std::unordered_set<std::string> failedNames;
    /// Set when every file of that version was examined and nothing else has touched the folder since. Only then can
    /// the merge declare the update finished.
    std::optional<int> examinedVersion;
};

/// The folder that patch files are installed in, and the local manifest that records them.
///
/// It holds only the path. Its operations block and log, on any thread; the downloader runs them on the pool, one at a
/// time. None throws unless it says so.
class PatchFolder {
public:
    explicit PatchFolder(std::string outputDir) : _outputDir(std::move(outputDir)) {}

    [[nodiscard]] const std::string& OutputDir() const { return _outputDir; }
    /// The local manifest.
    [[nodiscard]] std::string GetVersionStatusManifestPath() const;
    /// The copy of the mirror's manifest.
    [[nodiscard]] std::string GetVersionAnalysisManifestPath() const;
    /// The copy that the older flows use.
    [[nodiscard]] std::string GetManifestPath(const std::string& platform) const;
    /// False for a name that leads out of the folder.
    [[nodiscard]] bool HasFile(const std::string& name) const;
    /// Absent for a missing file and for a name that leads out of the folder.
    [[nodiscard]] std::optional<int64_t> FileSizeOf(const std::string& name) const;
    /// Whether the file is there with the length and the digest that the entry states.
    [[nodiscard]] bool HasIntactFile(const ResourceInfo& resource) const;

    /// Empty when the manifest is missing or unreadable.
    [[nodiscard]] std::vector<ResourceInfo> LoadVersionStatusManifest() const;
    /// A failure leaves the old manifest.
    [[nodiscard]] bool SaveVersionStatusManifest(std::span<const ResourceInfo> entries) const;

    // ---- Recording (final_merge.cpp)

    /// Makes a missing local manifest out of the temp records, and gives their highest version or -1. Throws IoError.
    [[nodiscard]] int RecoverFromTempRecords() const;
    /// False when there were records and they could not be merged. They are kept then.
    bool CollectAndMergeTempRecords() const;
    /// Flushes the files to the disk, records those that did not fail, and ends the update if none did. False when the
    /// flush fails, for any of them may be damaged then. A failure to record them only costs the next start some work.
    bool GenerateFinalManifestAndCleanup(const FinalMerge& merge) const;

    // ---- Going back to a lower version (downgrade.cpp)

    /// Removes the files and entries above the target, and gives those entries. Throws IoError, with nothing removed,
    /// when they cannot be marked as pending.
    std::vector<ResourceInfo> CleanVersionStatusManifest(int targetVersion) const;
    /// Deletes the files and their temp records.
    void RemoveLocalResources(std::span<const ResourceInfo> resources) const;
    /// Marks the file of that full path pending, so that the next analysis fetches it again whatever the local manifest
    /// says. False for a path that does not name a file in the folder. Throws IoError.
    bool MarkFilePending(const std::string& path) const;
    /// Finds the files that a damaged local manifest has forgotten in the manifest that was fetched last, so that a
    /// downgrade can still remove them. Throws IoError.
    void MarkUnrecordedFilesPending() const;
    /// Deletes what an unfinished update to a higher version has left and the target does not list. Throws IoError,
    /// since the game must not find such a file.
    void RemoveLeftoversAbove(int targetVersion, const ResourceList& targetResources) const;

private:
    void Record(const FinalMerge& merge) const;
    void MergeSucceeded(const FinalMerge& merge, const std::vector<ResourceInfo>& succeeded) const;

    std::string _outputDir;
};

}  // namespace lumbra::PatchDownloader
