/*
 * Answers bundle-style requests from a build's bundle list instead of from bundle files.
 * UseManifest must come first, as it sets the host and reads the list that the lookups search.
 * These turn a bundle path and an asset name into an asset's file path, but the typed Load at the
 * end of that path reports an editor-only error and gives no asset, so asset loads come back null
 * or empty. Scenes skip the list and go to OpenScene by name.
 */
#include "assets/loading/asset_database_loader.h"

#include "assets/loading/bundle_naming.h"
#include "assets/loading/host_check.h"
#include "assets/loading/logged_error.h"
#include "assets/loading/scene_opening.h"
#include "assets/manifests/build_manifests.h"
#include "base/exception.h"
#include "base/files/paths.h"
#include "engine/async/routine.h"
#include "engine/async/waits.h"
#include "framework/files/unix_path.h"

namespace lumbra {
namespace {

// Logs as well as returns the error, so UnLoad and UnLoadAsync can ignore the result.
Error EditorOnly(const std::string& operation) {
    return LoggedError("[AssetDatabaseLoader." + operation + "] this loader should run in Editor mode.");
}

// The order is the order of preference, since UseManifest stops at the first list that can be
// read. For a platform called "Android" the first path is
// "Builds/Android/Publish/assetbundles_manifest.yaml". The last path does not depend on the
// platform.
std::vector<std::string> BundleListPaths() {
    const std::string publish = "Builds/" + UnixPath::GetPlatform() + "/Publish/";
    return {publish + "assetbundles_manifest.yaml", publish + "localAssetbundles_manifest.yaml",
            "Assets/StreamingAssets/Base/bundles/reflection_manifest.yaml"};
}

Task<> OpenSceneAndNotify(std::string name, engine::LoadMode mode, IAssetLoader::SceneCallback onLoadComplete) {
    // Passes on success and failure alike, so the callback hears of both.
    onLoadComplete(co_await OpenScene(std::move(name), mode));
}

}  // namespace

std::optional<Error> AssetDatabaseLoader::UseManifest(std::shared_ptr<IBundleManifest> /*manifest*/,
                                                      Handle<engine::Component> host) {
    // Kept even if no list is found below, because scene loads need the host but not the list.
    _host = std::move(host);
    // Dropped first, so that a failed call leaves null, which the lookups test for, and not the
    // list of an earlier call.
    assetBundlesManifest = nullptr;
    // The try surrounds the whole loop: an exception ends the search, while a list that merely
    // fails to load lets the next path have its turn.
    try {
        for (const std::string& path : BundleListPaths()) {
            if (TryReadBundleList(path)) return {};
        }
    } catch (const std::exception& cause) {
        const std::string message = Format("Exception during manifest loading: {0}", cause.what());
        ZORVDebug::LogError("[AssetDatabaseLoader] " + message);
        return message;
    }
    const std::string message = "Failed to load manifest from any of the attempted paths";
    ZORVDebug::LogError("[AssetDatabaseLoader] " + message);
    return message;
}

bool AssetDatabaseLoader::TryReadBundleList(const std::string& path) {
    ZORVDebug::Log("[AssetDatabaseLoader] Trying to load manifest from: " + path);
    auto [list, error] = BuildTool::AssetBundlesManifest::Load(path);
    // The error is tested first because the list is read only without one. Lists without
    // AssetBundles are turned away here, so the lookups may dereference that member once
    // assetBundlesManifest is set.
    if (error || !list->AssetBundles) {
        ZORVDebug::LogWarning("[AssetDatabaseLoader] Failed to load manifest from " + path + ": " +
                              (error ? error->Message() : "it lists no bundles"));
        return false;
    }
    ZORVDebug::Log(Format("[AssetDatabaseLoader] Successfully loaded manifest from {0} with {1} bundles", path,
                          list->AssetBundles->size()));
    // Moves the contents out, so the count for the log has to be read before this.
    assetBundlesManifest = std::make_shared<BuildTool::AssetBundlesManifest>(*std::move(list));
    return true;
}

// Gives the key under which the list holds a bundle; both lookups go through it.
std::string AssetDatabaseLoader::GetLocalBundle(const std::string& bundlePath) { return BundleFileName(bundlePath); }

// Gives nothing when there is no list, no such bundle, no assets in it or no match, and logs which
// of these it was.
std::optional<std::string> AssetDatabaseLoader::GetLocalAsset(const std::string& bundlePath,
                                                              const std::string& assetName) const {
    if (!assetBundlesManifest) {
        ZORVDebug::LogError(
            "[AssetDatabaseLoader] assetBundlesManifest is null! Please ensure AssetWapperLoader is properly "
            "initialized. BundlePath: " +
            bundlePath + ", AssetName: " + assetName);
        return std::nullopt;
    }
    const std::string name = GetLocalBundle(bundlePath);
    const auto bundle = assetBundlesManifest->AssetBundles->find(name);
    if (bundle == assetBundlesManifest->AssetBundles->end()) {
        ZORVDebug::LogWarning("[AssetDatabaseLoader] Bundle not found in manifest: " + name +
                              " (from path: " + bundlePath + ")");
        return std::nullopt;
    }
    // A bundle can be listed with no entry behind it, or with an entry that has no assets, so both
    // are tested before the loop.
    if (!bundle->second || !bundle->second->Assets) {
        ZORVDebug::LogWarning("[AssetDatabaseLoader] Bundle assets is null for bundle: " + name);
        return std::nullopt;
    }
    for (const std::string& path : *bundle->second->Assets) {
        // Compares the file name without folder and extension, and case counts: "ok" finds
        // "Assets/UI/ok.png", but "OK" and "ok.png" do not. If "ok.png" and "ok.prefab" are both
        // listed, the earlier one wins.
        if (base::StemOf(path) == assetName) return path;
    }
    ZORVDebug::LogError(
        Format("[AssetDatabaseLoader] Asset '{0}' not found in bundle '{1}' (path: {2})", assetName, name, bundlePath));
    return std::nullopt;
}

std::optional<std::vector<std::string>> AssetDatabaseLoader::GetAllLocalAsset(const std::string& bundlePath) const {
    const std::string name = GetLocalBundle(bundlePath);
    if (assetBundlesManifest) {
        const auto bundle = assetBundlesManifest->AssetBundles->find(name);
        if (bundle != assetBundlesManifest->AssetBundles->end()) {
            // A listed bundle without assets gives nothing and logs nothing; the error below is
            // for a missing list or an unlisted bundle.
            return bundle->second ? bundle->second->Assets : std::nullopt;
        }
    }
    ZORVDebug::LogError(
        Format("[AssetDatabaseLoader.GetAllLocalAsset] bundlePath={0} not found in bundle={1}  ", bundlePath, name));
    return std::nullopt;
}

Fallible<IAssetLoader::Asset> AssetDatabaseLoader::Load(const std::string& path) {
    return Load(base::TypeOf<engine::Object>(), path);
}

// The other asset loads end here, apart from LoadAsync with a path alone, which refuses by itself.
// Neither argument is looked at.
Fallible<IAssetLoader::Asset> AssetDatabaseLoader::Load(const base::TypeInfo& /*type*/, const std::string& /*path*/) {
    return {nullptr, EditorOnly("Load<T>")};
}

LoadResult<IAssetLoader::Asset> AssetDatabaseLoader::Load(const base::TypeInfo& type, const std::string& path,
                                                          const std::string& fileName, bool /*autoRelease*/) {
    // A failed lookup still goes on to Load, and the caller sees a null result. The errors of both
    // steps are in the log and not in the returned value. No bundle is opened, so autoRelease has
    // nothing to act on.
    return {.result = Load(type, GetLocalAsset(path, fileName).value_or("")).first};
}

LoadResult<IAssetLoader::AssetList> AssetDatabaseLoader::LoadAll(const base::TypeInfo& type, const std::string& path,
                                                                 bool /*autoRelease*/) {
    LoadResult<AssetList> loaded{.bundleName = GetLocalBundle(path)};
    // value_or gives the vector by value here, so the loop keeps it alive after the temporary
    // optional is gone.
    for (const std::string& assetPath : GetAllLocalAsset(path).value_or(std::vector<std::string>())) {
        // Assets that come back null are left out, so the result can be shorter than the bundle's
        // list but holds no null entries.
        if (Asset asset = Load(type, assetPath).first) loaded.result.push_back(std::move(asset));
    }
    return loaded;
}

std::optional<Error> AssetDatabaseLoader::LoadAsync(const std::string& /*path*/, Callback<void(Asset)> /*onResult*/) {
    // The callback is dropped uncalled, so the returned error is the caller's only answer.
    return EditorOnly("LoadAsync");
}

std::optional<Error> AssetDatabaseLoader::LoadAsync(const base::TypeInfo& type, const std::string& path,
                                                    Callback<void(Asset)> onResult) {
    // The callback runs before this method returns. It gets null on failure, while the method
    // itself reports no error.
    onResult(Load(type, path).first);
    return {};
}

std::optional<Error> AssetDatabaseLoader::LoadAsync(const base::TypeInfo& type, const std::string& bundle,
                                                    const std::string& fileName, Callback<void(Asset)> onResult,
                                                    bool autoRelease) {
    // The work runs a frame later, so the strings and the callback are copied. `type` is captured
    // by reference and must still exist then.
    return StartOnHost(CallNextFrame([=, this, &type] { onResult(Load(type, bundle, fileName, autoRelease).result); }));
}

std::optional<Error> AssetDatabaseLoader::LoadAllAsync(const base::TypeInfo& type, const std::string& bundle,
                                                       Callback<void(AssetList)> onResult, bool autoRelease) {
    return StartOnHost(CallNextFrame([=, this, &type] { onResult(LoadAll(type, bundle, autoRelease).result); }));
}

void AssetDatabaseLoader::UnLoad(const std::string&, bool) { EditorOnly("UnLoad"); }

void AssetDatabaseLoader::UnLoadAsync(const std::string&, bool) { EditorOnly("UnLoadAsync"); }

void AssetDatabaseLoader::LoadScene(const std::string&, Callback<void()>, engine::LoadMode) {
    // Throws, where the other unsupported calls log an error.
    throw base::InvalidOperationError("The method or operation is not implemented.");
}

void AssetDatabaseLoader::LoadSceneAsync(const std::string& sceneName, SceneCallback onLoadComplete,
                                         engine::LoadMode mode) {
    // The callback is copied into the routine and not moved, because it is needed here if the host
    // refuses. In that case the routine is not handed over, and the error goes to the callback at
    // once.
    if (auto error = StartOnHost(OpenSceneAndNotify(sceneName, mode, onLoadComplete))) onLoadComplete(error);
}

std::optional<Error> AssetDatabaseLoader::StartOnHost(Task<> routine) {
    // Tested at each start, because the host may have been destroyed or switched off since
    // UseManifest.
    if (!CanRunRoutines(_host)) return LoggedError("[AssetDatabaseLoader] host is null, destroyed or inactive!");
    _host->StartRoutine(std::move(routine));
    return {};
}

/// As a member, it keeps the loader alive for `work`.
Task<> AssetDatabaseLoader::CallNextFrame(Callback<void()> work) {
    // Lets LoadAsync and LoadAllAsync return before their callback runs.
    co_await engine::NextFrame();
    work();
}

}  // namespace lumbra
