#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "assets/loading/bundle_manifest.h"

namespace lumbra {

struct BundlePathProbe {
    std::string Label;
    std::string Path;
    bool Exists = false;
};

/// Where a bundle's file was looked for. `Path` and `Exists` are those of the last probe.
struct BundlePathResolveResult {
    std::string BundleName;
    std::string BundleRoot;
    std::string AssetRoot;
    std::string Path;
    bool Exists = false;
    std::vector<BundlePathProbe> Probes;
};

/// The folder that is searched before the built-in one: the manifest's own root, or else the data folder.
[[nodiscard]] std::string AssetRootOf(const IBundleManifest& manifest);

/// Looks in the root folder, where patches land, and then in the built-in folder.
[[nodiscard]] BundlePathResolveResult ResolveBundlePath(const IBundleManifest& manifest, const std::string& bundleName);

/// One warning that lists every place tried.
void LogBundleResolveFailure(std::string_view context, const BundlePathResolveResult& result);

/// A bundle and all that it needs, breadth-first and each once.
[[nodiscard]] std::vector<std::string> BundleAndDependencies(const IBundleManifest& manifest,
                                                             const std::string& bundleName);

}  // namespace lumbra
