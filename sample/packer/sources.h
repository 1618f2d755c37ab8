#pragma once

#include <map>
#include <string>
#include <utility>

#include "hosts.h"

namespace sample {

/// Relative names and, for each, a path or the bytes.
using Files = std::map<std::string, std::string>;

/// What the sample is made from: the files authored in sample/, and what the build has made. Failures throw.
class Sources {
public:
    /// In YAML and JSON files, the hosts take the place of "${LINES}" (the site with its "{0}"), "${SITE}" (the site on
    /// the first line), "${MIRRORS}" (the items of a list) and "${PORT}" (the site's port), and `resv` that of
    /// "${RESV}": without it, the highest version. `patch` holds the folders of the patch versions.
    Sources(Hosts hosts, std::string patch, int resv = 0)
        : _hosts(std::move(hosts)), _patch(std::move(patch)), _resv(resv) {}

    /// The paths of the authored files and the drawn pictures below a folder of sample/.
    [[nodiscard]] static Files List(const std::string& folder);
    /// The number of patch versions: the folders 1, 2 and so on of the patch folder that hold files.
    [[nodiscard]] int Versions() const;
    /// The paths of the files of a patch version, with the drawn pictures of the sample's own.
    [[nodiscard]] Files Version(int version) const;
    /// The path of an authored file.
    [[nodiscard]] static std::string PathOf(const std::string& name);
    /// The paths of the fonts, by names that sort in the order of their use.
    [[nodiscard]] static Files Fonts();
    /// The paths of the game's code, by the names that the launcher loads.
    [[nodiscard]] static Files Modules();

    /// The bytes of the files that `List` finds.
    [[nodiscard]] Files Read(const std::string& folder) const;

private:
    Hosts _hosts;
    std::string _patch;
    int _resv;
};

/// The bytes of every file below a folder.
[[nodiscard]] Files ReadFolder(const std::string& folder);
void WriteFolder(const std::string& folder, const Files& files);

}  // namespace sample
