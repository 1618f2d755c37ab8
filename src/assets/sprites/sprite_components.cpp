/*
 * Loads sprites when a component is created and stores them where its `GetSprite` looks them up.
 * `BundleSprites` takes a whole bundle in one call, while the chosen kinds turn their keys into
 * names and go through `LoadSpriteEntries`. `PreloadAsset` only starts loads. The template members
 * are defined here and not in the header, so a new key type also needs its instantiation near the
 * end.
 */
#include "assets/sprites/sprite_components.h"

#include <algorithm>

#include "assets/loading/easy_assets_preload.h"
#include "base/reflection/type_builder.h"
#include "engine/loop/console.h"

namespace lumbra::Framework::Asset {

template <class Key>
void BundleSprites<Key>::OnCreate() {
    const SpriteList loaded = AssetWapperLoader::LoadAllAsset<engine::Sprite>(bundle, PageType()).result;
    // Decided at compile time, so that only the helper whose map fits the type of `sprites` is
    // compiled for each key type.
    if constexpr (std::is_integral_v<Key>) {
        sprites = EasyAssetsPreload::SwitchIntSprites(bundle, loaded);
    } else {
        sprites = EasyAssetsPreload::SwitchStringSprites(bundle, loaded);
    }
}

template <class Key>
SpriteList ChosenSprites<Key>::Load() const {
    std::vector<std::string> names;
    // A number is looked up by its digits: the key 12 asks for the asset "12".
    for (const Key& key : assets) names.push_back(base::ToText(key));
    return LoadSpriteEntries(Prefix(), bundles, names, PageType());
}

template <class Key>
std::string ChosenSprites<Key>::Prefix() const {
    return EasyAssetsPreload::bundleName;
}

template <class Key>
void ChosenSpriteDictionary<Key>::OnCreate() {
    const SpriteList loaded = this->Load();
    // One index serves both lists because `LoadSpriteEntries` returns an entry for each name, even
    // for one that failed.
    for (size_t i = 0; i < loaded.size(); ++i) {
        // `emplace` leaves an existing entry alone. With the assets 5, 7, 5 the third sprite is
        // loaded but not stored, and the error names 5. A first entry that failed to load still
        // occupies its key.
        if (sprites.emplace(this->assets[i], loaded[i]).second) continue;
        engine::Console::Error(Format("{0}: the sprite {1} is listed twice", this->Name(), this->assets[i]));
    }
}

void PreloadAsset::OnCreate() {
    // Entries without a partner are skipped: three bundles and two assets start two loads.
    for (size_t i = 0; i < std::min(bundles.size(), assets.size()); ++i) {
        AssetWapperLoader::LoadAssetAsync<engine::Object>(bundles[i], assets[i], nullptr);
    }
}

void SpriteSource::Reflect(base::TypeBuilder<SpriteSource>& type) {
    type.Base<Component>().Field<&SpriteSource::multiLan>("multiLan");
}

template <class Key>
void BundleSprites<Key>::Reflect(base::TypeBuilder<BundleSprites>& type) {
    // The map `sprites` is not a registered field, as `OnCreate` fills it from `bundle`.
    type.template Base<SpriteSource>().template Field<&BundleSprites::bundle>("bundle");
}

template <class Key>
void ChosenSprites<Key>::Reflect(base::TypeBuilder<ChosenSprites>& type) {
    type.template Base<SpriteSource>()
        .template Field<&ChosenSprites::bundles>("bundles")
        .template Field<&ChosenSprites::assets>("assets");
}

void PreloadAsset::Reflect(base::TypeBuilder<PreloadAsset>& type) {
    type.Base<Component>().Field<&PreloadAsset::bundles>("bundles").Field<&PreloadAsset::assets>("assets");
}

// `ChosenSpriteList` needs no line here, because its own members are defined in the header.
template class BundleSprites<int32_t>;
template class BundleSprites<std::string>;
template class ChosenSprites<int32_t>;
template class ChosenSprites<std::string>;
template class ChosenSpriteDictionary<int32_t>;
template class ChosenSpriteDictionary<std::string>;

void RegisterSpriteComponents() {
    // Base classes are entered before the types derived from them, here and in the list below.
    base::Register<SpriteSource>("Framework.Asset.SpriteSource");
    base::Register<ChosenSprites<int32_t>>("Framework.Asset.ChosenIntSprites");
    base::Register<ChosenSprites<std::string>>("Framework.Asset.ChosenStringSprites");

    base::Register<IntSpriteDictionary>("Framework.Asset.IntSpriteDictionary");
    base::Register<StringSpriteDictionary>("Framework.Asset.StringSpriteDictionary");
    base::Register<PreloadIntSpriteDictionary>("Framework.Asset.PreloadIntSpriteDictionary");
    base::Register<PreloadStringSpriteDictionary>("Framework.Asset.PreloadStringSpriteDictionary");
    base::Register<PreloadIntSpriteList>("Framework.Asset.PreloadIntSpriteList");
    base::Register<PreloadStringSpriteList>("Framework.Asset.PreloadStringSpriteList");
    base::Register<StringSpriteList>("Framework.Asset.StringSpriteList");
    base::Register<PreloadAsset>("Framework.Asset.PreloadAsset");
}

}  // namespace lumbra::Framework::Asset
