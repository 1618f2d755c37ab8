#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/loading/asset_loader.h"
#include "assets/loading/bundle_cache.h"
#include "assets/loading/bundle_location.h"
#include "assets/loading/on_demand_asset_downloader.h"

namespace lumbra {

/// Loads assets and scenes from bundle files, each opened together with all that it depends on.
///
/// Make it with `std::make_shared`: its routines keep it alive after the facade has let go. Main thread only.
class AssetBundleLoader : public IAssetLoader {
public:
    using ABStatus = BundleCache::ABStatus;
    using BundlePathProbe = lumbra::BundlePathProbe;
    using BundlePathResolveResult = lumbra::BundlePathResolveResult;
    using DownloadStrategy = OnDemandAssetDownloader::DownloadStrategy;

    using IAssetLoader::Load;
    using IAssetLoader::LoadAll;
    using IAssetLoader::LoadAllAsync;
    using IAssetLoader::LoadAsync;

    /// Closes every bundle that the engine has open, so it is only for a loader that holds none.
    std::optional<Error> UseManifest(std::shared_ptr<IBundleManifest> manifest,
                                     Handle<engine::Component> host) override;

    // A path alone names no asset in a bundle: these give nothing, and never call back.
    Fallible<Asset> Load(const std::string&) override { return {}; }
    Fallible<Asset> Load(const base::TypeInfo&, const std::string&) override { return {}; }
    std::optional<Error> LoadAsync(const base::TypeInfo&, const std::string&, Callback<void(Asset)>) override;

    LoadResult<Asset> Load(const base::TypeInfo& type, const std::string& path, const std::string& fileName,
                           bool autoRelease) override;
    LoadResult<AssetList> LoadAll(const base::TypeInfo& type, const std::string& path, bool autoRelease) override;
    std::optional<Error> LoadAsync(const std::string& path, Callback<void(Asset)> onResult) override;
    std::optional<Error> LoadAsync(const base::TypeInfo& type, const std::string& bundle, const std::string& fileName,
                                   Callback<void(Asset)> onResult, bool autoRelease) override;
    std::optional<Error> LoadAllAsync(const base::TypeInfo& type, const std::string& bundle,
                                      Callback<void(AssetList)> onResult, bool autoRelease) override;

    /// Opens the bundle of that path with its dependencies, and takes no reference.
    Fallible<std::shared_ptr<engine::Bundle>> LoadBundle(const std::string& bundle);

    void UnLoad(const std::string& bundleName, bool unloadAllLoadedObjects) override;
    /// Heeds neither the flag nor counts nor dependencies.
    void UnLoadAsync(const std::string& bundleName, bool unloadAllLoadedObjects) override;
    void UnLoadAll(bool unloadAllLoadedObjects) override;
    void ReleaseUnusedAssetBundle(bool unloadAllLoadedObjects) override;
    void UnloadN(const std::string& bundleName, int num, bool unloadAllLoadedObjects) override;

    // A scene load takes one reference, even if it then fails; `UnLoadScene` gives it back.
    void LoadScene(const std::string& sceneName, Callback<void()> onLoadComplete, engine::LoadMode mode) override;
    std::string LoadScene(const std::string& sceneName) override;
    void UnLoadScene(const std::string& sceneName, bool unloadAllLoadedObjects) override;
    void LoadSceneAsync(const std::string& sceneName, SceneCallback onLoadComplete, engine::LoadMode mode) override;
    /// Reports missing files first, but fetches nothing and never calls `onProgress`.
    void LoadSceneAsyncWithDownload(const std::string& sceneName, SceneCallback onLoadComplete,
                                    const Callback<void(float)>& onProgress, engine::LoadMode mode);
    /// Fetches nothing either, and does not make the scene the active one.
    void LoadSceneWithOnDemandDownload(const std::string& sceneName, const std::vector<std::string>& downloadUrls,
                                       const std::string& currentVersion, SceneCallback onLoadComplete,
                                       const Callback<void(float)>& onDownloadProgress, engine::LoadMode mode,
                                       DownloadStrategy strategy);

    /// Fetches what is missing of the bundle with that file name and of its dependencies.
    void PredownloadBundle(const std::string& bundleName, std::vector<std::string> downloadUrls,
                           std::optional<std::string> currentVersion, Callback<void(float)> onProgress,
                           Callback<void(bool)> onComplete, DownloadStrategy strategy);
    [[nodiscard]] std::vector<std::string> CheckBundleDownloadNeeds(const std::string& bundleName) const;

    void ShowReferenceBundleList() const {}
    [[nodiscard]] const BundleCache& bundles() const { return *_bundles; }

private:
    // These log what they return.
    [[nodiscard]] std::optional<Error> CheckManifest(std::string_view operation) const;
    [[nodiscard]] std::optional<Error> CheckManifestAndHost(std::string_view operation) const;

    template <class Result, class Read>
    LoadResult<Result> LoadFromBundle(const std::string& path, bool autoRelease, Read read);
    template <class Result, class Read>
    Task<> LoadFromBundleAsync(std::string path, bool autoRelease, Read read, Callback<void(Result)> onResult);

    Fallible<std::string> SceneBundleName(std::string_view operation, const std::string& sceneName) const;
    Fallible<std::string> AcquireScene(std::string_view operation, const std::string& sceneName,
                                       const std::string& bundleName);
    Task<size_t> CheckBundleExistence(std::string bundleName);
    Task<> RunCheckedSceneLoad(std::string sceneName, SceneCallback onLoadComplete, engine::LoadMode mode);
    Task<> RunOnDemandSceneLoad(std::string sceneName, SceneCallback onLoadComplete, engine::LoadMode mode);
    Task<> RunPredownload(std::string bundleName, OnDemandAssetDownloader::DownloadConfig config,
                          Callback<void(float)> onProgress, Callback<void(bool)> onComplete, DownloadStrategy strategy);

    std::shared_ptr<BundleCache> _bundles = std::make_shared<BundleCache>();
    Handle<engine::Component> _host;
};

}  // namespace lumbra
