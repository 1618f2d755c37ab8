/*
 * Passes loads, unloads and scene calls to the one loader that Initialize stores in
 * `bundleLoader`, and keeps the download settings that LoadScene reads. A relative bundle name
 * becomes a full path in CombinPath; loads hand that path on, while Unload and UnloadN reduce it
 * to a file name first. LoaderFor stands before the loads and unloads and turns a missing path or
 * loader into an error. LoadScene takes its own route: without a loader it goes to the engine, and
 * with one it chooses between an on-demand download and a plain scene load.
 */
#include "assets/loading/asset_wapper_loader.h"

#include "assets/loading/asset_bundle_loader.h"
#include "assets/loading/bundle_naming.h"
#include "assets/loading/logged_error.h"
#include "assets/loading/scene_opening.h"
#include "assets/localization/localization.h"
#include "base/exception.h"
#include "framework/files/unix_path.h"

namespace lumbra {
namespace {

// Null until Initialize succeeds. Functions below work on their own copy of the pointer, so a call
// that leads to another Initialize does not destroy the loader it is running in.
std::shared_ptr<IAssetLoader> bundleLoader;

/// The loader to pass a call on to, held for the length of the call; else the logged reason why there is none.
Fallible<std::shared_ptr<IAssetLoader>> LoaderFor(const std::optional<std::string>& bundle) {
    // Not logged here, because CombinPath has already logged why it gave no path.
    if (!bundle) return {nullptr, "[AssetWapperLoader] The bundle has no path"};
    if (bundleLoader) return {bundleLoader, {}};
    return {nullptr, LoggedError("[AssetWapperLoader] bundleLoader not initialized! Need call Initialize first!")};
}

// The argument only has to be present, since LoaderFor tests for presence and not for content. The
// error is dropped here because LoaderFor has logged it, so callers just test for null.
std::shared_ptr<IAssetLoader> RequireLoader() { return LoaderFor("").first; }

void LoadBuiltinScene(const std::string& sceneName, const IAssetLoader::SceneCallback& onLoadComplete,
                      engine::LoadMode mode) {
    ZORVDebug::LogError(
        "[AssetWapperLoader] bundleLoader not initialized, falling back to Engine SceneManager for scene: " +
        sceneName);
    // Stays absent when the engine call returns normally, which is how the callback tells success
    // from failure.
    std::optional<Error> error;
    try {
        engine::Scenes::Load(sceneName, mode);
    } catch (const std::exception& cause) {
        error = SceneLoadError(sceneName, cause);
        ZORVDebug::LogError(Format("[AssetWapperLoader] Scene loading failed: {0}", *error));
    }
    // Runs after the try block, so an exception thrown by the callback itself is not reported as a
    // failed scene load.
    onLoadComplete(error);
}

}  // namespace

void AssetWapperLoader::Initialize(std::shared_ptr<IBundleManifest> manifest, std::shared_ptr<IAssetLoader> loader,
                                   Handle<engine::Component> host) {
    // Checked before the assignment, so a null argument leaves the previous loader in place.
    if (!loader) throw base::ArgumentNullError("loader");
    bundleLoader = loader;
    // The loader is already stored at this point, so code that UseManifest runs can reach it
    // through GetBundleLoader.
    loader->UseManifest(std::move(manifest), std::move(host));
}

std::shared_ptr<IAssetLoader> AssetWapperLoader::GetBundleLoader() { return bundleLoader; }

void AssetWapperLoader::SetDownloadConfig(std::vector<std::string> downloadUrls,
                                          std::optional<std::string> currentVersion,
                                          std::optional<std::string> appVersion) {
    DownloadConfigCache& config = GetDownloadConfig();
    // Assigning a whole new object puts the fields not named here back to their defaults, so no
    // version survives from an earlier call, and `lastUpdateTime` becomes the present time.
    config = {.downloadUrls = std::move(downloadUrls), .isConfigValid = true};
    if (currentVersion) config.currentVersion = *currentVersion;
    // Must follow the line above, as it falls back on the version just settled. With version
    // "2.3.0" and no app version both become "2.3.0"; with neither given both are "1.0.0".
    config.appVersion = appVersion.value_or(config.currentVersion);

    ZORVDebug::Log(Format("[AssetWapperLoader] Download config updated - URLs: {0}, Version: {1}",
                          config.downloadUrls.size(), config.currentVersion));
    for (size_t i = 0; i < config.downloadUrls.size(); ++i) {
        ZORVDebug::Log(Format("[AssetWapperLoader] Download URL[{0}]: {1}", i, config.downloadUrls[i]));
    }
}

AssetWapperLoader::DownloadConfigCache& AssetWapperLoader::GetDownloadConfig() {
    // Built on the first call and shared from then on, so a change made through the returned
    // reference is seen by LoadScene.
    static DownloadConfigCache config;
    return config;
}

void AssetWapperLoader::ClearDownloadConfig() {
    // Only the flag changes. The URLs and versions stay readable, but IsValid is false until the
    // next SetDownloadConfig.
    GetDownloadConfig().isConfigValid = false;
    ZORVDebug::Log("[AssetWapperLoader] Download config cleared");
}

std::optional<std::string> AssetWapperLoader::CombinPath(const std::string& bundle, LanguagePageType languagePageType) {
    if (languagePageType == LanguagePageType::Base) return UnixPath::Combine(BaseRootPath, bundle);
    // Catches a number cast to the enum that matches neither enumerator, such as 2.
    if (languagePageType != LanguagePageType::Language) {
        ZORVDebug::LogError(Format("[AssetWapperLoader] Unknown page type {0} for: {1}", languagePageType, bundle));
        return std::nullopt;
    }
    if (const auto language = EasyLocalization::Localization::Instance().CurrentLanguage()) {
        // The language's name sits between the root and the bundle, so the same bundle name gives
        // another path after a language switch. An unload has to run under the language of its
        // load to reach the same bundle.
        return UnixPath::Combine(LocalizationRootPath, language->Name(), bundle);
    }
    ZORVDebug::LogError("[AssetWapperLoader] No current language for: " + bundle);
    return std::nullopt;
}

std::optional<std::string> AssetWapperLoader::GetAssetBundleName(const std::string& bundle,
                                                                 LanguagePageType languagePageType) {
    const Path path = CombinPath(bundle, languagePageType);
    if (!path) return std::nullopt;
    return BundleFileName(*path);
}

LoadResult<IAssetLoader::Asset> AssetWapperLoader::Load(const base::TypeInfo& type, const Path& path,
                                                        const std::string& file, bool autoRelease) {
    const auto [loader, error] = LoaderFor(path);
    // The other fields keep their empty values: no asset and no bundle name.
    if (error) return {.error = error};
    // The path can be dereferenced because LoaderFor returns an error when it is absent.
    return loader->Load(type, *path, file, autoRelease);
}

LoadResult<IAssetLoader::AssetList> AssetWapperLoader::LoadAll(const base::TypeInfo& type, const Path& path,
                                                               bool autoRelease) {
    const auto [loader, error] = LoaderFor(path);
    if (error) return {.error = error};
    return loader->LoadAll(type, *path, autoRelease);
}

std::optional<Error> AssetWapperLoader::LoadAsync(const base::TypeInfo& type, const Path& path, const std::string& file,
                                                  Callback<void(Asset)> onResult, bool autoRelease) {
    const auto [loader, error] = LoaderFor(path);
    // The loader is null whenever there is an error, and the conditional then skips the call. In
    // that case `onResult` is dropped without being run.
    return error ? error : loader->LoadAsync(type, *path, file, std::move(onResult), autoRelease);
}

std::optional<Error> AssetWapperLoader::LoadAllAsync(const base::TypeInfo& type, const Path& path,
                                                     Callback<void(AssetList)> onResult, bool autoRelease) {
    const auto [loader, error] = LoaderFor(path);
    return error ? error : loader->LoadAllAsync(type, *path, std::move(onResult), autoRelease);
}

void AssetWapperLoader::LogDirectLoad(const std::string& bundle, const std::string& file) {
    ZORVDebug::LogFormat("Load path:{0} file{1}", bundle, file);
}

std::optional<std::string> AssetWapperLoader::Unload(const std::string& bundle, bool unloadAllLoadedObjects,
                                                     LanguagePageType languagePageType, int /*count*/) {
    auto name = GetAssetBundleName(bundle, languagePageType);
    if (name) DirectorUnload(*name, unloadAllLoadedObjects);
    // The name is returned even when no loader was there to unload it, so it is no proof that
    // anything was closed.
    return name;
}

std::optional<std::string> AssetWapperLoader::UnloadN(const std::string& bundle, LanguagePageType languagePageType,
                                                      int count, bool unloadAllLoadedObjects) {
    auto name = GetAssetBundleName(bundle, languagePageType);
    // An unresolved name skips the unload, so no reference is given back.
    if (name) DirectorUnloadN(*name, count, unloadAllLoadedObjects);
    return name;
}

void AssetWapperLoader::DirectorUnload(const std::string& bundle, bool unloadAllLoadedObjects) {
    if (const auto loader = RequireLoader()) loader->UnLoad(bundle, unloadAllLoadedObjects);
}

void AssetWapperLoader::DirectorUnloadN(const std::string& bundle, int count, bool unloadAllLoadedObjects) {
    if (const auto loader = RequireLoader()) loader->UnloadN(bundle, count, unloadAllLoadedObjects);
}

void AssetWapperLoader::UnloadAll(bool unloadAllLoadedObjects) {
    if (const auto loader = RequireLoader()) loader->UnLoadAll(unloadAllLoadedObjects);
}

void AssetWapperLoader::ReleaseUnusedAssetBundle(bool unloadAllLoadedObjects) {
    if (const auto loader = RequireLoader()) loader->ReleaseUnusedAssetBundle(unloadAllLoadedObjects);
}

void AssetWapperLoader::LoadScene(const std::string& sceneName, IAssetLoader::SceneCallback onLoadComplete,
                                  engine::LoadMode mode) {
    const std::shared_ptr<IAssetLoader> loader = bundleLoader;
    if (!loader) return LoadBuiltinScene(sceneName, onLoadComplete, mode);

    // On-demand download belongs to AssetBundleLoader alone. With any other loader the cast gives
    // null and control goes straight to LoadSceneAsync, without the warning about a missing
    // config.
    if (auto* fromBundles = dynamic_cast<AssetBundleLoader*>(loader.get())) {
        if (const DownloadConfigCache& config = GetDownloadConfig(); config.IsValid()) {
            ZORVDebug::Log("[AssetWapperLoader] Using cached config for LoadSceneWithOnDemandDownload, scene: " +
                           sceneName);
            ZORVDebug::Log(Format("[AssetWapperLoader] URLs: {0}, Version: {1}", config.downloadUrls.size(),
                                  config.currentVersion));
            // The callback is moved on this path or on the last line, never on both, because this
            // branch returns.
            return fromBundles->LoadSceneWithOnDemandDownload(sceneName, config.downloadUrls, config.currentVersion,
                                                              std::move(onLoadComplete), nullptr, mode,
                                                              AssetBundleLoader::DownloadStrategy::AssetsUpdator);
        }
        ZORVDebug::LogWarning(
            "[AssetWapperLoader] No download config available, fallback to normal scene loading for: " + sceneName);
    }
    loader->LoadSceneAsync(sceneName, std::move(onLoadComplete), mode);
}

void AssetWapperLoader::UnLoadScene(const std::string& sceneName, bool unloadAllLoadedObjects) {
    // Logged before the loader is looked up, so the request shows in the log even when nothing can
    // be unloaded.
    ZORVDebug::LogWarning("[DEBUG.UnloadScene] AssetWrapperLoader.UnLoadScene: " + sceneName);
    if (const auto loader = RequireLoader()) loader->UnLoadScene(sceneName, unloadAllLoadedObjects);
}

}  // namespace lumbra
