#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assets/loading/bundle_manifest.h"
#include "base/callback.h"
#include "base/reflection/shape.h"
#include "engine/scene/component.h"
#include "engine/scene/scenes.h"
#include "framework/vocabulary.h"

namespace lumbra {

/// What a load gives. An asset that its bundle lacks is absent without an error.
template <class T>
struct LoadResult {
    T result;
    std::optional<Error> error;
    /// The file name of the bundle, which the unloads take.
    std::optional<std::string> bundleName;
};

/// Loads assets and scenes by the path of their bundle. Shared by the facade and its own routines. Main thread only.
///
/// The virtual operations take the asset's type as a value; the templates are their typed forms. Without `autoRelease`
/// a load keeps a reference to its bundle and to each dependency, until `UnloadN` gives it back. Empty callbacks are
/// skipped.
class IAssetLoader : public base::Object {
public:
    using Asset = Handle<engine::Object>;
    using AssetList = std::vector<Asset>;
    using SceneCallback = Callback<void(const std::optional<Error>&)>;

    /// The loader's routines run on `host`.
    virtual std::optional<Error> UseManifest(std::shared_ptr<IBundleManifest> manifest,
                                             Handle<engine::Component> host) = 0;

    virtual Fallible<Asset> Load(const std::string& path) = 0;
    virtual Fallible<Asset> Load(const base::TypeInfo& type, const std::string& path) = 0;
    virtual LoadResult<Asset> Load(const base::TypeInfo& type, const std::string& path, const std::string& fileName,
                                   bool autoRelease) = 0;
    virtual LoadResult<AssetList> LoadAll(const base::TypeInfo& type, const std::string& path, bool autoRelease) = 0;

    // When these return an error, they never call back.
    virtual std::optional<Error> LoadAsync(const std::string& path, Callback<void(Asset)> onResult) = 0;
    virtual std::optional<Error> LoadAsync(const base::TypeInfo& type, const std::string& path,
                                           Callback<void(Asset)> onResult) = 0;
    virtual std::optional<Error> LoadAsync(const base::TypeInfo& type, const std::string& bundle,
                                           const std::string& fileName, Callback<void(Asset)> onResult,
                                           bool autoRelease) = 0;
    virtual std::optional<Error> LoadAllAsync(const base::TypeInfo& type, const std::string& bundle,
                                              Callback<void(AssetList)> onResult, bool autoRelease) = 0;

    // These take a bundle's file name, not its path.

    /// Closes those of the bundle and its dependencies that have no references. It gives none back.
    virtual void UnLoad(const std::string& bundleName, bool unloadAllLoadedObjects) = 0;
    virtual void UnLoadAsync(const std::string& bundleName, bool unloadAllLoadedObjects) = 0;
    virtual void UnLoadAll(bool unloadAllLoadedObjects) = 0;
    virtual void ReleaseUnusedAssetBundle(bool unloadAllLoadedObjects) = 0;
    /// Gives back `num` references, or all of them for a negative number, and then unloads.
    virtual void UnloadN(const std::string& bundleName, int num, bool unloadAllLoadedObjects) = 0;

    // A scene's name is the path of its bundle.

    /// Calls back only when the scene has loaded.
    virtual void LoadScene(const std::string& sceneName, Callback<void()> onLoadComplete, engine::LoadMode mode) = 0;
    /// The path by which the engine can now load the scene, or else the name itself.
    virtual std::string LoadScene(const std::string& sceneName) = 0;
    virtual void UnLoadScene(const std::string& sceneName, bool unloadAllLoadedObjects) = 0;
    virtual void LoadSceneAsync(const std::string& sceneName, SceneCallback onLoadComplete, engine::LoadMode mode) = 0;

    template <class T>
    Fallible<Handle<T>> Load(const std::string& path) {
        auto [asset, error] = Load(base::TypeOf<T>(), path);
        return {As<T>(asset), std::move(error)};
    }

    template <class T>
    LoadResult<Handle<T>> Load(const std::string& path, const std::string& fileName, bool autoRelease) {
        return As<T>(Load(base::TypeOf<T>(), path, fileName, autoRelease));
    }

    template <class T>
    LoadResult<std::vector<Handle<T>>> LoadAll(const std::string& path, bool autoRelease) {
        return As<T>(LoadAll(base::TypeOf<T>(), path, autoRelease));
    }

    template <class T>
    std::optional<Error> LoadAsync(const std::string& path, Callback<void(Handle<T>)> onResult) {
        return LoadAsync(base::TypeOf<T>(), path, [onResult](const Asset& asset) { onResult(As<T>(asset)); });
    }

    template <class T>
    std::optional<Error> LoadAsync(const std::string& bundle, const std::string& fileName,
                                   Callback<void(Handle<T>)> onResult, bool autoRelease) {
        const auto typed = [onResult](const Asset& asset) { onResult(As<T>(asset)); };
        return LoadAsync(base::TypeOf<T>(), bundle, fileName, typed, autoRelease);
    }

    template <class T>
    std::optional<Error> LoadAllAsync(const std::string& bundle, Callback<void(std::vector<Handle<T>>)> onResult,
                                      bool autoRelease) {
        const auto typed = [onResult](const AssetList& assets) { onResult(As<T>(assets)); };
        return LoadAllAsync(base::TypeOf<T>(), bundle, typed, autoRelease);
    }

    /// The typed form of an asset, of a list of them or of a load's result.
    template <class T>
    static Handle<T> As(const Asset& asset) {
        return asset.As<T>();
    }

    template <class T>
    static std::vector<Handle<T>> As(const AssetList& assets) {
        std::vector<Handle<T>> typed;
        for (const Asset& asset : assets) typed.push_back(asset.As<T>());
        return typed;
    }

    template <class T, class Untyped>
    static auto As(LoadResult<Untyped> loaded) -> LoadResult<decltype(As<T>(loaded.result))> {
        return {As<T>(loaded.result), std::move(loaded.error), std::move(loaded.bundleName)};
    }
};

}  // namespace lumbra
