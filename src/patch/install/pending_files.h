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
/// by the next analysis, whatever the local manifest says. An object is one reading of the file, for one thread.
/// Everything here blocks and throws IoError.
class PendingFiles {
public:
    static constexpr const char* kFileName = "download_pending.yaml";

    explicit PendingFiles(const std::string& folder);

    [[nodiscard]] static bool ExistIn(const std::string& folder);

    /// Returns once the names are on disk. Those that lead out of the folder are left out.
    void Add(std::span<const ResourceInfo> resources);
    void Clear();

    /// Ignores case, as the local manifest's index does.
    [[nodiscard]] bool Contains(const std::string& name) const { return _caseless.contains(name); }
    /// For each exact name, the highest patch version that the file may have.
    [[nodiscard]] const std::map<std::string, int>& Versions() const { return _versions; }

private:
    bool Note(std::span<const ResourceInfo> resources);

    std::string _path;
    std::map<std::string, int> _versions;
    std::unordered_set<std::string, base::CaselessHash, base::CaselessEqual> _caseless;
};

}  // namespace lumbra::PatchDownloader
