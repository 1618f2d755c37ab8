/*
 * Loads one sprite for each asset name, in order, and carries the last named bundle over any gaps.
 */
#include "assets/sprites/sprite_entries.h"

namespace lumbra {

SpriteList LoadSpriteEntries(const std::string& prefix, const std::vector<std::string>& bundles,
                             const std::vector<std::string>& assets, LanguagePageType pageType) {
    SpriteList sprites;
    sprites.reserve(assets.size());
    std::string bundle;
    for (size_t i = 0; i < assets.size(); ++i) {
        // The bundles "a", "", "b" with four assets are read as a, a, b, b. Until one is named,
        // the prefix stands alone.
        if (i < bundles.size() && !bundles[i].empty()) bundle = bundles[i];
        sprites.push_back(
            AssetWapperLoader::LoadMulitLanguageAsset<engine::Sprite>(prefix + bundle, assets[i], pageType).result);
    }
    return sprites;
}

}  // namespace lumbra
