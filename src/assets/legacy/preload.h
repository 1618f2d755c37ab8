#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "assets/legacy/asset_util.h"
#include "engine/assets/asset_slot.h"

/// Keeps the sprites of the older loader's bundles at hand while anybody uses them, by number or by name. The language
/// caches keep the language that they were filled in. Main thread only.
namespace lumbra::Framework::StaleAsset::Preload {

// The first use loads the bundle and holds on to it.
void LoadAllIntSprites(const std::string& bundle);
void LoadAllStringSprites(const std::string& bundle);
void LoadAllMultiLanIntSprites(const std::string& bundle);
void LoadAllMultiLanStringSprites(const std::string& bundle);

// The last use drops the sprites and releases the bundle that was loaded. A surplus call releases nothing.
void UnloadIntSprites(const std::string& bundle);
void UnloadStringSprites(const std::string& bundle);
void UnloadMultiLanIntSprites(const std::string& bundle);
void UnloadMultiLanStringSprites(const std::string& bundle);

// These fill the cache, if need be, without holding the bundle or counting a use.
void GetIntSprites(const std::string& bundle);
void GetStringSprites(const std::string& bundle);
void GetMultiLanIntSprites(const std::string& bundle);
void GetMultiLanStringSprites(const std::string& bundle);

// These destroy the cached sprites, and leave the use count and the bundle's references.
bool RemoveIntSprites(const std::string& bundle);
bool RemoveStringSprites(const std::string& bundle);
bool RemoveMultiLanIntSprites(const std::string& bundle);
bool RemoveMultiLanStringSprites(const std::string& bundle);

// These load nothing.
[[nodiscard]] Handle<engine::Sprite> GetSprite(const std::string& bundle, int32_t number);
[[nodiscard]] Handle<engine::Sprite> GetSprite(const std::string& bundle, const std::string& name);
[[nodiscard]] Handle<engine::Sprite> GetMultiLanSprite(const std::string& bundle, int32_t number);
[[nodiscard]] Handle<engine::Sprite> GetMultiLanSprite(const std::string& bundle, const std::string& name);

// These forget the caches and their counts, and release no bundle.
void RemoveMultiLanSprites();
void Remove();

/// Changes a use count, which stops at 0, and gives it.
int32_t AddBundleRef(std::map<std::string, int32_t>& refCount, const std::string& bundle, int32_t count);

/// Destroys a bundle's sprites and removes their entry. False when there was none.
template <class Key>
bool UnloadSprites(std::map<std::string, SpriteDictionary<Key>>& allSprites, const std::string& bundle) {
    const auto entry = allSprites.extract(bundle);
    if (entry) {
        for (const auto& [key, sprite] : entry.mapped()) engine::DestroyImmediate(sprite);
    }
    engine::ReleaseUnusedAssets();
    return !entry.empty();
}

}  // namespace lumbra::Framework::StaleAsset::Preload
