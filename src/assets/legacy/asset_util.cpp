/*
 * Builds dictionaries of the sprites in a bundle, keyed by number or by name. The public functions
 * that return one differ in what they hand to `Collect`: the fetch function decides whether the
 * bundle is released by itself, the flag whether the language is put before the name, and the add
 * function how a key is made.
 */
#include "assets/legacy/asset_util.h"

#include "base/text/parse.h"
#include "engine/loop/console.h"

namespace lumbra::Framework::StaleAsset::AssetUtil {
namespace {

using engine::Console;
using engine::Sprite;

// `Dictionary` is deduced from `add`. When the fetch gives no list, `Foreach` calls nothing, so a
// bundle that failed to load and one without sprites both give an empty dictionary.
template <class Dictionary>
Dictionary Collect(const FetchAllAssetDelegate<Sprite>& fetch, const std::string& bundle, bool multiLan,
                   void (*add)(const LoadedAsset&, Dictionary&)) {
    Dictionary sprites;
    Foreach(fetch, bundle, {}, multiLan, sprites, add);
    return sprites;
}

}  // namespace

void AddIntSprite(const LoadedAsset& asset, SpriteDictionary<int32_t>& obj) {
    if (!asset) return;
    const auto number = base::TryParse<int32_t>(asset->Name());
    // Falls through to the messages for a duplicate only. The first sprite "7" is stored under 7
    // and returns here, "icon" returns without a message, and a second sprite "7" is reported and
    // left out.
    if (!number || obj.emplace(*number, asset.As<Sprite>()).second) return;
    Console::Error("asset.name :" + asset->Name());
    Console::Error("asset.id :" + base::ToText(*number));
}

void AddStringSprite(const LoadedAsset& asset, SpriteDictionary<std::string>& obj) {
    // `emplace` does not overwrite, so a repeated name is logged and the earlier sprite kept.
    if (asset && !obj.emplace(asset->Name(), asset.As<Sprite>()).second) Console::Log(asset->Name());
}

SpriteDictionary<int32_t> GetAllIntSprite(const std::string& bundle) {
    return Collect(GetAllAssets<Sprite>, bundle, false, AddIntSprite);
}

SpriteDictionary<int32_t> GetAllMultiLanIntSprite(const std::string& bundle) {
    return Collect(GetAllAssets<Sprite>, bundle, true, AddIntSprite);
}

SpriteDictionary<std::string> GetAllStringSprite(const std::string& bundle) {
    return Collect(GetAllAssets<Sprite>, bundle, false, AddStringSprite);
}

SpriteDictionary<std::string> GetAllMultiLanStringSprite(const std::string& bundle) {
    return Collect(GetAllAssets<Sprite>, bundle, true, AddStringSprite);
}

SpriteDictionary<int32_t> LoadAllIntSprite(const std::string& bundle) {
    return Collect(LoadAllAssets<Sprite>, bundle, false, AddIntSprite);
}

SpriteDictionary<int32_t> LoadAllMultiLanIntSprite(const std::string& bundle) {
    return Collect(LoadAllAssets<Sprite>, bundle, true, AddIntSprite);
}

SpriteDictionary<std::string> LoadAllStringSprite(const std::string& bundle) {
    return Collect(LoadAllAssets<Sprite>, bundle, false, AddStringSprite);
}

SpriteDictionary<std::string> LoadAllMultiLanStringSprite(const std::string& bundle) {
    return Collect(LoadAllAssets<Sprite>, bundle, true, AddStringSprite);
}

void Unload(const std::string& bundle) { AssetLoaderWrapper::Unload(bundle, true); }

void UnloadMultiLan(const std::string& bundle) { AssetLoaderWrapper::UnloadMultiLanguageAsset(bundle, true); }

}  // namespace lumbra::Framework::StaleAsset::AssetUtil
