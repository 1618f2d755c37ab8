#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundles/bundle_writer.h"

namespace lumbra {

/// Builds a set of bundles in the form that `BundleManifest` and `AssetBundleLoader` read:
///
///     BundlePacker packer;
///     packer.Add("Assets/AssetPack/Base/Art").AddPicture("logo", png);
///     packer.Add("Ready", {"Assets/AssetPack/Base/Art"}).AddScene("Ready.scene", yaml);
///     packer.Write(folder);
///
/// Main thread only.
class BundlePacker {
public:
    /// The bundle of that path, which is made on first use. `dependencies` are bundle paths too.
    engine::BundleWriter& Add(const std::string& bundlePath, const std::vector<std::string>& dependencies = {});
    /// The same, filled with the source files that lie directly in `sourceFolder`.
    engine::BundleWriter& AddFolder(const std::string& bundlePath, const std::string& sourceFolder,
                                    const std::vector<std::string>& dependencies = {});

    /// Writes the bundles, the manifest bundle "bundles" and the asset-path map. Each bundle stands behind `prefix`.
    /// Throws IoError, or ArgumentError for a dependency that is not in the set.
    void Write(const std::string& folder, std::string_view prefix = {}) const;

private:
    struct Packed {
        std::string path;
        engine::BundleWriter writer;
    };

    void WriteAssetPaths(const std::string& folder) const;

    /// By file name.
    std::map<std::string, Packed> _bundles;
};

}  // namespace lumbra
