#pragma once

#include <string>
#include <vector>

#include "assets/loading/asset_wapper_loader.h"
#include "engine/assets/sprite.h"

namespace lumbra {

using SpriteList = std::vector<Handle<engine::Sprite>>;

/// Loads the sprite of each name in `assets`, with automatic release; one that fails is absent in its place.
/// `bundles[i]`, behind `prefix`, holds `assets[i]`. An empty or missing entry repeats the last that named a bundle.
[[nodiscard]] SpriteList LoadSpriteEntries(const std::string& prefix, const std::vector<std::string>& bundles,
                                           const std::vector<std::string>& assets, LanguagePageType pageType);

}  // namespace lumbra
