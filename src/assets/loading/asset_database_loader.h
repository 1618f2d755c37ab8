#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/loading/asset_loader.h"

namespace lumbra {

namespace BuildTool {
struct AssetBundlesManifest;
}

/// The loader for development, which finds assets through the build tool's bundle list and opens no bundle.
///
/// Only an editor can read an asset by its path, so here every read logs an error and gives nothing. Make it with
/// `std::make_shared`. Main thread only.
class AssetDatabaseLoader : public IAssetLoader {
public:
    using IAssetLoader::Load;
    using IAssetLoader::LoadAll;
    using IAssetLoader::LoadAllAsync;
    using IAssetLoader::LoadAsync;

    /// Ignores `manifest`, and reads the bundle list from below the working folder.
    std::optional<Error> UseManifest(std::shared_ptr<IBundleManifest> manifest,
                                     Handle<engine::Component> host) override;

    Fallible<Asset> Load(const std::string& path) override;
    Fallible<Asset> Load(const base::TypeInfo& type, const std::string& path) override;
    LoadResult<Asset> Load(const base::TypeInfo& type, const std::string& path, const std::string& fileName,
                           bool autoRelease) override;
    LoadResult<AssetList> LoadAll(const base::TypeInfo& type, const std::string& path, bool autoRelease) override;

    std::optional<Error> LoadAsync(const std::string& path, Callback<void(Asset)> onResult) override;
    std::optional<Error> LoadAsync(const base::TypeInfo& type, const std::string& path,
                                   Callback<void(Asset)> onResult) override;
    std::optional<Error> LoadAsync(const base::TypeInfo& type, const std::string& bundle, const std::string& fileName,
                                   Callback<void(Asset)> onResult, bool autoRelease) override;
    std::optional<Error> LoadAllAsync(const base::TypeInfo& type, const std::string& bundle,
                                      Callback<void(AssetList)> onResult, bool autoRelease) override;

    void UnLoad(const std::string& bundleName, bool unloadAllLoadedObjects) override;
    void UnLoadAsync(const std::string& bundleName, bool unloadAllLoadedObjects) override;
    void UnLoadAll(bool) override {}
    void ReleaseUnusedAssetBundle(bool) override {}
    void UnloadN(const std::string&, int, bool) override {}

    /// Not supported: throws InvalidOperationError.
    void LoadScene(const std::string& sceneName, Callback<void()> onLoadComplete, engine::LoadMode mode) override;
    std::string LoadScene(const std::string& sceneName) override { return sceneName; }
    void UnLoadScene(const std::string&, bool) override {}
    void LoadSceneAsync(const std::string& sceneName, SceneCallback onLoadComplete, engine::LoadMode mode) override;

    /// The bundle's file name.
    [[nodiscard]] static std::string GetLocalBundle(const std::string& bundlePath);
    // These log why they give nothing.
    [[nodiscard]] std::optional<std::string> GetLocalAsset(const std::string& bundlePath,
                                                           const std::string& assetName) const;
    [[nodiscard]] std::optional<std::vector<std::string>> GetAllLocalAsset(const std::string& bundlePath) const;

private:
    bool TryReadBundleList(const std::string& path);
    std::optional<Error> StartOnHost(Task<> routine);
    Task<> CallNextFrame(Callback<void()> work);

    Handle<engine::Component> _host;
    std::shared_ptr<const BuildTool::AssetBundlesManifest> assetBundlesManifest;
};

}  // namespace lumbra
