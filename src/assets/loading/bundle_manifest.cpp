/*
 * Reads the two tables that asset loading rests on: the dependency index inside the manifest
 * bundle, then the map from asset path to bundle path. Both are sought under the asset root first
 * and in the built-in folder second. The second step needs the bundle folder, which `Load` stores
 * between the two. A failure comes back as an `Error`, and an installed file that proves unusable
 * is also passed to `DamagedBundles`. The queries only read the loaded tables.
 */
#include "assets/loading/bundle_manifest.h"

#include <algorithm>

#include "assets/loading/bundle_location.h"
#include "assets/loading/bundle_naming.h"
#include "assets/loading/damaged_bundles.h"
#include "assets/manifests/assets_manifest.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "engine/application.h"
#include "engine/bundles/bundle.h"
#include "engine/loop/console.h"
#include "engine/net/url.h"
#include "engine/net/web_request.h"
#include "framework/files/unix_path.h"
#include "framework/vocabulary.h"

namespace lumbra {
namespace {

// Bounds the wait in `FetchBuiltinText`, which holds up its caller until the request ends.
constexpr double kBuiltinReadTimeout = 5;

// Logs the message and hands it back as the error, so a failing step can do both in its return
// statement.
Error ReportToConsole(std::string message) {
    engine::Console::Error(message);
    return message;
}

// Turns a read exception into an error value, so that `LoadAssetPaths` treats both ways of reading
// alike.
Fallible<std::string> ReadInstalledText(const std::string& path) {
    try {
        return {base::ReadTextFile(path), {}};
    } catch (const std::exception& error) {
        return {{}, ReportToConsole(Format("加载清单失败：{0}", error.what()))};
    }
}

/// The built-in folder may lie inside the application's package, where only a request reaches it.
Fallible<std::string> FetchBuiltinText(const std::string& url) {
    const auto request = engine::net::WebRequest::Get(url).SetTimeout(kBuiltinReadTimeout).SendAndWait();
    if (!request.Succeeded()) return {{}, ReportToConsole("加载清单失败：" + request.Error())};
    return {request.Text(), {}};
}

}  // namespace

std::optional<Error> BundleManifest::Load(const std::string& manifestPath) {
    std::string folder;
    try {
        folder = base::FolderOf(UnixPath::GetFullPath(manifestPath));
    } catch (const std::exception& error) {
        engine::Console::Exception(error);
        return Error(error.what());
    }
    return Load(manifestPath, folder);
}

// Stops at the first error. If only the second step fails, the new dependency index and bundle
// folder stay in place.
std::optional<Error> BundleManifest::Load(const std::string& manifestPath, const std::string& bundlePath) {
    if (auto error = LoadDependencies(manifestPath, bundlePath)) return error;
    // Must come before `LoadAssetPaths`, which builds its path from the member. The parameter
    // hides the member, hence `this->`.
    this->bundlePath = bundlePath;
    return LoadAssetPaths();
}

std::optional<Error> BundleManifest::LoadDependencies(const std::string& manifestPath, const std::string& folder) {
    std::string file = UnixPath::Combine(AssetRootOf(*this), manifestPath);
    // The fallback is not checked here; if it is missing too, the open below yields null.
    if (!base::FileExists(file)) file = UnixPath::Combine(engine::Application::BuiltinFolder(), manifestPath);

    const auto bundle = engine::Bundle::Open(file, _offset);
    if (!bundle) {
        // A null bundle can mean a missing or an unusable file. Only a file that exists is
        // reported as damaged.
        if (base::FileExists(file)) DamagedBundles::Report(file);
        return ReportToConsole(
            Format("[BundleManifest.Load] AssetBundle.LoadFromFile failed! Please check is the path correct or bundle "
                   "file is valid! Dump: manifestPath={0} Path={1}",
                   manifestPath, file));
    }
    manifest = bundle->Load<engine::BundleIndex>(engine::BundleIndex::kEntryName);
    if (!manifest) {
        DamagedBundles::Report(file);
        return ReportToConsole(
            Format("[BundleManifest.Load] AssetBundle.LoadAsset failed! Please check is the bundle contains manifest "
                   "info! Dump: manifestPath={0} ab={1} Path={2}",
                   manifestPath, *bundle, file));
    }
    // `GetDependencies` goes on reading the index after this, so the index must outlive the
    // closing of its bundle.
    bundle->Close(false);
    engine::Console::Log(
        Format("Path={0} manifest={1}, manifestPath={2}, bundlePath={3}", file, *manifest, manifestPath, folder));
    return {};
}

std::optional<Error> BundleManifest::LoadAssetPaths() {
    std::string path = UnixPath::Combine(AssetRootOf(*this), bundlePath, kReflectionManifestFile);
    // Decides both how the text is read and whether a failure counts as damage: a file under the
    // asset root is read directly and reported if bad, while the built-in one is requested by URL
    // and never reported.
    const bool isInstalled = base::FileExists(path);
    if (!isInstalled) {
        path = engine::net::UrlOfPath(
            UnixPath::Combine(engine::Application::BuiltinFolder(), bundlePath, kReflectionManifestFile));
    }
    const auto [text, readError] = isInstalled ? ReadInstalledText(path) : FetchBuiltinText(path);
    if (readError) {
        if (isInstalled) DamagedBundles::Report(path);
        return readError;
    }

    auto [record, parseError] = BuildTool::AssetsManifest::StringConvert(text);
    // Runs even when parsing failed, so a parse without a record clears an earlier map. A failed
    // read returns above and leaves the earlier map as it was.
    reflectionManifest = record ? std::make_shared<BuildTool::AssetsManifest>(*std::move(record)) : nullptr;
    if (!parseError) return {};
    if (isInstalled) DamagedBundles::Report(path);
    return Format("加载清单失败：{0} path: {1}", *parseError, path);
}

Fallible<std::optional<std::string>> BundleManifest::FindBundle(const std::string& assetName) const {
    if (reflectionManifest && reflectionManifest->Assets) {
        const auto found = reflectionManifest->Assets->find(assetName);
        if (found != reflectionManifest->Assets->end()) return {found->second, {}};
    }
    // Also reached when no map has been loaded, so this error alone does not prove that the asset
    // is absent from the set.
    return {std::nullopt, "[Bundlemanifest.FindBundle] not find Bundle, path: " + assetName};
}

// Computes the name without a lookup, so success does not mean that such a bundle exists.
Fallible<std::string> BundleManifest::TryGetBundle(const std::string& bundlePath) const {
    return {BundleFileName(bundlePath), {}};
}

std::vector<std::string> BundleManifest::GetDependencies(const std::string& bundleName) const {
    return manifest ? manifest->AllDependencies(bundleName) : std::vector<std::string>();
}

bool BundleManifest::IsTemp(const std::string& bundleName) const {
    // The comparison is exact and the list holds file names, so pass what `TryGetBundle` returns.
    // A bundle path would not match and would count as temporary.
    return std::find(residentAb.begin(), residentAb.end(), bundleName) == residentAb.end();
}

}  // namespace lumbra
