/*
 * Turns a bundle name into the file to open by trying the manifest's asset root first and the
 * built-in folder second. The result keeps each try, so a failed lookup can be reported with all
 * the places searched. The dependency walk stands apart from this and works only on names that the
 * manifest gives.
 */
#include "assets/loading/bundle_location.h"

#include <unordered_set>

#include "base/files/files.h"
#include "base/text/strings.h"
#include "engine/application.h"
#include "framework/files/unix_path.h"
#include "framework/log/zorv_debug.h"
#include "framework/vocabulary.h"

namespace lumbra {
namespace {

// An exception from the manifest ends here as an empty folder, so the lookup still runs and its
// failure can be reported.
std::string BundleFolderOf(const IBundleManifest& manifest) {
    try {
        return manifest.GetBundlePath();
    } catch (const std::exception& error) {
        ZORVDebug::LogError(Format("[AssetBundleLoader] Failed to resolve bundle root path: {0}", error.what()));
        return {};
    }
}

// Overwrites `Path` and `Exists`, so after two misses they describe the built-in folder, while
// `Probes` keeps both tries.
bool Probe(BundlePathResolveResult& result, const char* label, const std::string& root) {
    result.Path = UnixPath::Combine(root, result.BundleRoot, result.BundleName);
    result.Exists = base::FileExists(result.Path);
    result.Probes.push_back({label, result.Path, result.Exists});
    return result.Exists;
}

}  // namespace

std::string AssetRootOf(const IBundleManifest& manifest) {
    const std::string root = manifest.assetRootPath().value_or("");
    return base::IsBlank(root) ? engine::Application::DataFolder() : root;
}

BundlePathResolveResult ResolveBundlePath(const IBundleManifest& manifest, const std::string& bundleName) {
    BundlePathResolveResult result{bundleName, BundleFolderOf(manifest), AssetRootOf(manifest)};
    if (!Probe(result, "PersistentDataPath", result.AssetRoot)) {
        Probe(result, "StreamingAssets", engine::Application::BuiltinFolder());
    }
    return result;
}

void LogBundleResolveFailure(std::string_view context, const BundlePathResolveResult& result) {
    std::string report = Format(
        "[{0}] AssetBundle file not found. Bundle: {1}\n"
        "- ManifestBundlePath: {2}\n"
        "- ManifestAssetRoot: {3}\n"
        "- PersistentDataPath: {4}\n"
        "- StreamingAssetsPath: {5}\n"
        "- Probed Paths:\n",
        context, result.BundleName, result.BundleRoot, result.AssetRoot, engine::Application::DataFolder(),
        engine::Application::BuiltinFolder());
    for (const BundlePathProbe& probe : result.Probes) {
        report += "  • " + probe.Label + ": " + probe.Path + (probe.Exists ? " (exists)\n" : " (missing)\n");
    }
    ZORVDebug::LogWarning(report);
}

std::vector<std::string> BundleAndDependencies(const IBundleManifest& manifest, const std::string& bundleName) {
    std::vector<std::string> names{bundleName};
    std::unordered_set<std::string> seen{bundleName};
    // Walks by index because `names` grows inside the loop, which can invalidate iterators. If A
    // needs B and C, and B needs C and D, the result is A, B, C, D: `seen` drops the second C, and
    // it also ends cycles.
    for (size_t next = 0; next < names.size(); ++next) {
        for (std::string& dependency : manifest.GetDependencies(names[next])) {
            if (seen.insert(dependency).second) names.push_back(std::move(dependency));
        }
    }
    return names;
}

}  // namespace lumbra
