#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>

#include "base/text/strings.h"
#include "patch/records/resource_info.h"

namespace lumbra::PatchDownloader {

/// Files whose installed copy cannot be trusted until an update has finished.
///
/// Whoever is about to replace or delete files adds their names first, so an update cut short at any point is noticed
/// by the next analysis, whatever the local manifest says. The record begins with the count of its names, so that one
/// cut short is told from a whole one. A damaged record, or anything but a regular file in its place, may have lost any
/// name: every file of the local manifest is then taken as pending. An object is one reading of the file, for one
/// thread. Everything here blocks and throws IoError.
class PendingFiles {
public:
    static constexpr const char* kFileName = "download_pending.yaml";

    explicit PendingFiles(const std::string& folder);

    /// Whether anything stands where the record belongs, a link or a folder included.
    [[nodiscard]] static bool ExistIn(const std::string& folder);
    /// Puts a whole record in the place of a damaged one, with every name that it may have held. Gives that number of
    /// names, or absent when the record was missing or whole.
    static std::optional<int> Repair(const std::string& folder);

    /// Returns once the names are on disk. Those that lead out of the folder are left out.
    void Add(std::span<const ResourceInfo> resources);
    void Clear();
    /// Notes that a flush of the files failed. The system may then answer from memory what never reached the disk, so
    /// until the update finishes no digest vouches for a pending file.
    void MarkUnflushed();

    /// Whether this reading found the record damaged.
    [[nodiscard]] bool WasDamaged() const { return _wasDamaged; }
    [[nodiscard]] bool IsUnflushed() const { return _isUnflushed; }
    /// Ignores case, as the local manifest's index does.
    [[nodiscard]] bool Contains(const std::string& name) const { return _caseless.contains(name); }
    /// For each exact name, the highest patch version that the file may have.
    [[nodiscard]] const std::map<std::string, int>& Versions() const { return _versions; }

private:
    bool Note(std::span<const ResourceInfo> resources);
    void Write();

    std::string _path;
    bool _wasDamaged = false;
    bool _isUnflushed = false;
    std::map<std::string, int> _versions;
    std::unordered_set<std::string, base::CaselessHash, base::CaselessEqual> _caseless;
};

}  // namespace lumbra::PatchDownloader
