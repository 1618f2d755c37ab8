#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "assets/legacy/asset_loader_wrapper.h"
#include "engine/assets/sprite.h"

namespace lumbra::Framework::StaleAsset {

template <class Key>
using SpriteDictionary = std::map<Key, Handle<engine::Sprite>>;

/// Loads whole bundles through the older loader. The "Get" forms release the bundle again after 0.1 s; the "Load"
/// forms keep it until `Unload`. Main thread only.
namespace AssetUtil {

template <class T>
using AllAssets = std::optional<std::vector<Handle<T>>>;
template <class T>
using FetchAllAssetDelegate =
    Callback<AllAssets<T>(const std::string& bundle, const std::string& variant, bool multiLan)>;

template <class T>
AllAssets<T> FetchAllAssets(const AssetLoaderWrapper::Bundle& bundle, bool multiLan, bool autoRelease) {
    return multiLan ? AssetLoaderWrapper::LoadAllMultiLanguageAsset<T>(bundle, autoRelease, false)
                    : AssetLoaderWrapper::LoadAllAsset<T>(bundle, autoRelease, false);
}

template <class T>
AllAssets<T> GetAllAssets(const std::string& bundle, const std::string& variant, bool multiLan) {
    return FetchAllAssets<T>({bundle, variant}, multiLan, true);
}

template <class T>
AllAssets<T> LoadAllAssets(const std::string& bundle, const std::string& variant, bool multiLan) {
    return FetchAllAssets<T>({bundle, variant}, multiLan, false);
}

/// Calls `processor(asset, obj)` for each asset that `func` gives.
template <class T, class Target, class Processor>
void Foreach(const FetchAllAssetDelegate<T>& func, const std::string& bundle, const std::string& variant, bool multiLan,
             Target& obj, const Processor& processor) {
    if (const AllAssets<T> assets = func(bundle, variant, multiLan)) {
        for (const Handle<T>& asset : *assets) processor(asset, obj);
    }
}

// Of two sprites with one key the first stays. A name that is no integer has no place in a dictionary by number.
void AddIntSprite(const LoadedAsset& asset, SpriteDictionary<int32_t>& obj);
void AddStringSprite(const LoadedAsset& asset, SpriteDictionary<std::string>& obj);

SpriteDictionary<int32_t> GetAllIntSprite(const std::string& bundle);
SpriteDictionary<int32_t> GetAllMultiLanIntSprite(const std::string& bundle);
SpriteDictionary<std::string> GetAllStringSprite(const std::string& bundle);
SpriteDictionary<std::string> GetAllMultiLanStringSprite(const std::string& bundle);

SpriteDictionary<int32_t> LoadAllIntSprite(const std::string& bundle);
SpriteDictionary<int32_t> LoadAllMultiLanIntSprite(const std::string& bundle);
SpriteDictionary<std::string> LoadAllStringSprite(const std::string& bundle);
SpriteDictionary<std::string> LoadAllMultiLanStringSprite(const std::string& bundle);

/// Both destroy the assets of a bundle that they close.
void Unload(const std::string& bundle);
void UnloadMultiLan(const std::string& bundle);

}  // namespace AssetUtil
}  // namespace lumbra::Framework::StaleAsset
