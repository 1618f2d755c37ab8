#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assets/loading/asset_wapper_loader.h"
#include "engine/assets/sprite.h"

namespace lumbra {

/// Keeps all sprites of a bundle at hand, by the number that their name spells or by the name itself.
///
/// Bundles are named below "FolderSingleBundle/". One use count for each bundle serves both tables; a failed load
/// raises it too. Main thread only.
class EasyAssetsPreload {
public:
    using Sprites = std::vector<Handle<engine::Sprite>>;
    template <class Key>
    using SpriteMap = std::map<Key, Handle<engine::Sprite>>;

    static inline std::string bundleName = "FolderSingleBundle/";

    static void LoadAllIntSprites(const std::string& bundle, LanguagePageType languagePageType);
    static void LoadAllStringSprites(const std::string& bundle, LanguagePageType languagePageType);
    /// Each drops only its own table, when it brings the count to 0. No bundle is closed.
    static void UnloadIntSprites(const std::string& bundle, LanguagePageType languagePageType);
    static void UnloadStringSprites(const std::string& bundle, LanguagePageType languagePageType);
    /// Forgets everything, and frees the bundles and assets that are then unused.
    static void Remove();

    // These load nothing. The first two look at the base bundle, the others at that of the current language.
    [[nodiscard]] static Handle<engine::Sprite> GetSprite(const std::string& bundle, int number);
    [[nodiscard]] static Handle<engine::Sprite> GetSprite(const std::string& bundle, const std::string& name);
    [[nodiscard]] static Handle<engine::Sprite> GetMultiLanSprite(const std::string& bundle, int number);
    [[nodiscard]] static Handle<engine::Sprite> GetMultiLanSprite(const std::string& bundle, const std::string& name);

    /// Of two sprites with one key the first stays, and an error that names `bundle` is logged. A name that is no
    /// integer is left out.
    [[nodiscard]] static SpriteMap<int> SwitchIntSprites(const std::string& bundle, const Sprites& sprites);
    [[nodiscard]] static SpriteMap<std::string> SwitchStringSprites(const std::string& bundle, const Sprites& sprites);
    [[nodiscard]] static SpriteMap<int> SwitchIntSprites(const Sprites& sprites);
    [[nodiscard]] static SpriteMap<std::string> SwitchStringSprites(const Sprites& sprites);

    /// The key of a bundle: its full path in lower case, not its file name.
    [[nodiscard]] static std::optional<std::string> GetAssetBundleName(const std::string& bundle,
                                                                       LanguagePageType languagePageType);
};

}  // namespace lumbra
