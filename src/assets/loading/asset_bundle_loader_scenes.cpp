/*
 * Loads scenes out of bundles: the scene name leads through the manifest to a bundle, and the
 * first scene path in that bundle goes to OpenScene. LoadScene with a callback opens the bundle
 * during the call and leaves only the scene to a routine, while the asynchronous loads do all of
 * it in a routine on the host. The reference taken on the way keeps the bundle counted until
 * UnLoadScene. Missing files are logged and do not stop a load from being tried.
 */
#include "assets/loading/asset_bundle_loader.h"
#include "assets/loading/logged_error.h"
#include "assets/loading/scene_opening.h"
#include "base/text/strings.h"
#include "engine/async/routine.h"
#include "engine/async/waits.h"

namespace lumbra {
namespace {

// Accepts null, so that callers can pass on LoadBundle's result unchecked. Of a bundle with the
// scenes A and B, in that order, it gives A.
std::optional<std::string> FirstScenePath(const std::shared_ptr<engine::Bundle>& bundle) {
    const std::vector<std::string> paths = bundle ? bundle->ScenePaths() : std::vector<std::string>();
    if (paths.empty()) return std::nullopt;
    return paths.front();
}

Task<> OpenSceneAndNotify(std::string path, std::string name, engine::LoadMode mode, Callback<void()> onLoaded) {
    // OpenScene gives an error or nothing, so the negation means success. This callback has no
    // error parameter and is not called on failure.
    if (!co_await OpenScene(std::move(path), mode, std::move(name))) onLoaded();
}

void ReportUnfetchedBundles(size_t count) {
    ZORVDebug::Log(Format("[LoadSceneAsyncWithDownload] Found {0} missing bundles, starting download...", count));
    ZORVDebug::Log(Format("[DownloadMissingBundles] Starting download of {0} bundles...", count));
    ZORVDebug::LogError(
        "[DownloadMissingBundles] This legacy method is deprecated. Please use LoadSceneWithOnDemandDownload for real "
        "downloading.");
}

}  // namespace

void AssetBundleLoader::LoadScene(const std::string& sceneName, Callback<void()> onLoadComplete,
                                  engine::LoadMode mode) {
    if (CheckManifestAndHost("LoadScene")) return;
    const std::string name = base::ToLower(sceneName);
    ZORVDebug::LogWarning("[AssetBundleLoader.LoadScene] LoadScene manifestPath=" + name);
    // The bundle is opened within this call; opening the scene itself is left to the routine.
    const std::optional<std::string> path = FirstScenePath(LoadBundle(name).first);
    // Counted even when no path was found, so that one UnLoadScene matches one call that got past
    // the check above.
    _bundles->AddRefAll(_bundles->manifest->TryGetBundle(name).first);
    // Without a path no routine starts and onLoadComplete is not called.
    if (path) _host->StartRoutine(OpenSceneAndNotify(*path, name, mode, std::move(onLoadComplete)));
}

// Opens the bundle and gives the path for the caller to load, without starting a scene load or
// taking a reference. If there is no bundle or no scene in it, the caller gets its own argument
// back.
std::string AssetBundleLoader::LoadScene(const std::string& sceneName) {
    return FirstScenePath(LoadBundle(sceneName).first).value_or(sceneName);
}

void AssetBundleLoader::UnLoadScene(const std::string& sceneName, bool unloadAllLoadedObjects) {
    if (CheckManifest("UnLoadScene")) return;
    // Lower-cased as in LoadScene with a callback, so that both reach the same bundle. The 1 takes
    // back one scene load's reference, and further loads of the scene keep theirs.
    UnloadN(_bundles->manifest->TryGetBundle(base::ToLower(sceneName)).first, 1, unloadAllLoadedObjects);
}

void AssetBundleLoader::LoadSceneAsync(const std::string& sceneName, SceneCallback onLoadComplete,
                                       engine::LoadMode mode) {
    // A null progress callback is fine, because the callee does not use it.
    LoadSceneAsyncWithDownload(sceneName, std::move(onLoadComplete), nullptr, mode);
}

void AssetBundleLoader::LoadSceneAsyncWithDownload(const std::string& sceneName, SceneCallback onLoadComplete,
                                                   const Callback<void(float)>& /*onProgress*/, engine::LoadMode mode) {
    // A refused start reaches the callback before this method returns; other outcomes reach it
    // from the routine.
    if (auto error = CheckManifestAndHost("LoadSceneAsyncWithDownload")) return onLoadComplete(error);
    _host->StartRoutine(RunCheckedSceneLoad(base::ToLower(sceneName), std::move(onLoadComplete), mode));
}

void AssetBundleLoader::LoadSceneWithOnDemandDownload(const std::string& sceneName,
                                                      const std::vector<std::string>& /*downloadUrls*/,
                                                      const std::string& /*currentVersion*/,
                                                      SceneCallback onLoadComplete,
                                                      const Callback<void(float)>& /*onDownloadProgress*/,
                                                      engine::LoadMode mode, DownloadStrategy strategy) {
    // The strategy goes no further than this log entry.
    ZORVDebug::Log(
        Format("[LoadSceneWithOnDemandDownload] Starting scene load: {0} with strategy: {1}", sceneName, strategy));
    if (auto error = CheckManifestAndHost("LoadSceneWithOnDemandDownload")) return onLoadComplete(error);
    _host->StartRoutine(RunOnDemandSceneLoad(sceneName, std::move(onLoadComplete), mode));
}

Task<> AssetBundleLoader::RunCheckedSceneLoad(std::string sceneName, SceneCallback onLoadComplete,
                                              engine::LoadMode mode) {
    constexpr std::string_view kOperation = "LoadSceneAsyncWithDownload";
    const auto [bundleName, nameError] = SceneBundleName(kOperation, sceneName);
    // Nothing has been counted yet, so this failure leaves no reference behind.
    if (nameError) co_return onLoadComplete(nameError);

    // The number serves the log alone. The load goes on either way, and a bundle that cannot be
    // opened comes back as AcquireScene's error.
    if (const size_t missing = co_await CheckBundleExistence(bundleName)) ReportUnfetchedBundles(missing);
    ZORVDebug::Log("[LoadSceneAsyncWithDownload] All resources ready, loading scene: " + sceneName);
    // Done after the frame-by-frame check, so that no wait falls between counting the bundle and
    // opening it.
    const auto [path, error] = AcquireScene(kOperation, sceneName, bundleName);
    if (error) co_return onLoadComplete(error);
    // Passing the scene's name is what sets this apart from RunOnDemandSceneLoad, which passes
    // none.
    onLoadComplete(co_await OpenScene(path, mode, sceneName));
}

Task<> AssetBundleLoader::RunOnDemandSceneLoad(std::string sceneName, SceneCallback onLoadComplete,
                                               engine::LoadMode mode) {
    constexpr std::string_view kOperation = "LoadSceneWithOnDemandDownload";
    const auto [bundleName, nameError] = SceneBundleName(kOperation, sceneName);
    if (nameError) co_return onLoadComplete(nameError);

    ZORVDebug::Log("[LoadSceneWithOnDemandDownload] Loading scene: " + sceneName);
    // Not const, because `error` also receives OpenScene's outcome. That way a single callback at
    // the end covers success and both kinds of failure.
    auto [path, error] = AcquireScene(kOperation, sceneName, bundleName);
    if (!error) error = co_await OpenScene(path, mode);
    if (!error) ZORVDebug::Log("[LoadSceneWithOnDemandDownload] Scene loaded successfully: " + sceneName);
    onLoadComplete(error);
}

// Adds the operation and the scene to the log and hands the manifest's error on unchanged. It
// neither opens nor counts anything.
Fallible<std::string> AssetBundleLoader::SceneBundleName(std::string_view operation,
                                                         const std::string& sceneName) const {
    const auto [name, error] = _bundles->manifest->TryGetBundle(sceneName);
    if (error) {
        ZORVDebug::LogError(
            Format("[{0}] Failed to get bundle for scene: {1}, Error: {2}", operation, sceneName, *error));
    }
    return {name, error};
}

/// Takes the scene's reference, opens its bundle, and gives the path to load.
Fallible<std::string> AssetBundleLoader::AcquireScene(std::string_view operation, const std::string& sceneName,
                                                      const std::string& bundleName) {
    // There is no guard as in LoadFromBundle: both error returns below leave the count raised, for
    // UnLoadScene to take back.
    _bundles->AddRefAll(bundleName);
    // LoadBundle wants the path that the manifest knows, so it gets the scene's name and not
    // bundleName.
    const auto [bundle, error] = LoadBundle(sceneName);
    if (error) {
        ZORVDebug::LogError(Format("[{0}] Failed to load bundle: {1}, Error: {2}", operation, bundleName, *error));
        return {{}, error};
    }
    if (const auto path = FirstScenePath(bundle)) return {*path, {}};
    // A bundle can open without trouble and still hold no scene, which is an error of its own
    // here.
    return {{}, LoggedError(Format("[{0}] No scene paths found in bundle: {1}", operation, bundleName))};
}

/// Reports and counts the missing files, looking at one a frame.
Task<size_t> AssetBundleLoader::CheckBundleExistence(std::string bundleName) {
    size_t missing = 0;
    for (const std::string& name : BundleAndDependencies(*_bundles->manifest, bundleName)) {
        const BundlePathResolveResult file = ResolveBundlePath(*_bundles->manifest, name);
        if (!file.Exists) {
            LogBundleResolveFailure("AssetBundleLoader.CheckBundleExistence", file);
            ++missing;
        }
        // Waits after files that exist as well, which spreads the lookups: three names take three
        // frames.
        co_await engine::NextFrame();
    }
    co_return missing;
}

}  // namespace lumbra
