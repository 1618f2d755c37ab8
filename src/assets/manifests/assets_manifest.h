#pragma once

#include "assets/manifests/record.h"

namespace lumbra::BuildTool {

/// The asset-path map of a set of bundles.
struct AssetsManifest {
    /// From an asset's path to the path of the bundle that holds it.
    Map<std::string> Assets{std::in_place};

    [[nodiscard]] static Loaded<AssetsManifest> Load(const std::string& filename);
    [[nodiscard]] static Loaded<AssetsManifest> StringConvert(const std::string& yaml);
    [[nodiscard]] static std::optional<Error> Save(const std::string& filename, const AssetsManifest& manifest);
};

}  // namespace lumbra::BuildTool
