/*
 * Keeps sprites in memory by bundle, so that they can be fetched at once by number or by name. The
 * load, unload and get methods all turn bundle and page into the same lower-case key, then work on
 * the integer or the string table through shared templates. Loads are counted, and an unload drops
 * the sprites only when the count runs out. The getters never load, so a bundle must be loaded
 * first, with the matching page type.
 */
#include "assets/loading/easy_assets_preload.h"

#include <algorithm>

#include "base/text/parse.h"
#include "base/text/strings.h"
#include "engine/assets/asset_slot.h"
#include "framework/log/d.h"
#include "framework/log/rd.h"
#include "framework/log/zorv_debug.h"

namespace lumbra {
namespace {

using Preload = EasyAssetsPreload;

/// The sprites of each bundle, by the bundle's key.
template <class Key>
using Table = std::map<std::string, Preload::SpriteMap<Key>>;

// These live as long as the process; `Remove` is what empties them all at once.
Table<int> intSprites;
Table<std::string> stringSprites;
std::map<std::string, int> bundleCashDic;

// No key comes back for an empty bundle name or a page without a path. Loading and unloading then
// do nothing, and lookups give null.
std::optional<std::string> KeyOf(const std::string& bundle, LanguagePageType page) {
    return bundle.empty() ? std::nullopt : Preload::GetAssetBundleName(bundle, page);
}

/// An unload that destroys objects leaves a map of absent sprites, which is as good as none.
template <class Key>
bool IsLoaded(const Table<Key>& table, const std::string& key) {
    const auto found = table.find(key);
    // One live sprite is enough to count as loaded. An empty map does not count, so a bundle that
    // yielded no usable sprites is loaded again at the next call.
    return found != table.end() && std::any_of(found->second.begin(), found->second.end(),
                                               [](const auto& entry) { return static_cast<bool>(entry.second); });
}

template <class Key>
void LoadAll(Table<Key>& table, const std::optional<std::string>& key,
             Preload::SpriteMap<Key> (*index)(const std::string&, const Preload::Sprites&)) {
    if (!key) return;
    // Counted before the early return, so that a call served from the table also needs its own
    // unload. Two loads of a bundle through the same method read the assets once and leave a count
    // of 2; the first unload makes it 1 and keeps the sprites, and the second makes it 0 and drops
    // them.
    ++bundleCashDic[*key];
    if (IsLoaded(table, *key)) return;
    const auto loaded = AssetWapperLoader::DirectorLoadAllAsset<engine::Sprite>(*key, true);
    if (loaded.error) return ZORVDebug::LogErrorFormat("加载bundle失败：{0},{1}", *key, loaded.error->Message());
    // Assigns rather than inserts, because a map of destroyed sprites may still stand under this
    // key.
    table[*key] = index(*key, loaded.result);
}

template <class Key>
void Unload(Table<Key>& table, const std::optional<std::string>& key) {
    // Only forgets the table's handles; no bundle is closed here. A key that was never counted is
    // ignored.
    if (!key) return;
    const auto count = bundleCashDic.find(*key);
    if (count != bundleCashDic.end() && --count->second <= 0) table.erase(*key);
}

// Gives null alike for a missing key, a bundle that is not loaded and an unknown sprite, and
// changes no count.
template <class Key>
Handle<engine::Sprite> Find(const Table<Key>& table, const std::optional<std::string>& key, const Key& value) {
    const auto sprites = key ? table.find(*key) : table.end();
    if (sprites == table.end()) return {};
    const auto found = sprites->second.find(value);
    return found == sprites->second.end() ? nullptr : found->second;
}

}  // namespace

void EasyAssetsPreload::LoadAllIntSprites(const std::string& bundle, LanguagePageType languagePageType) {
    LoadAll(intSprites, KeyOf(bundle, languagePageType), &SwitchIntSprites);
}

void EasyAssetsPreload::LoadAllStringSprites(const std::string& bundle, LanguagePageType languagePageType) {
    LoadAll(stringSprites, KeyOf(bundle, languagePageType), &SwitchStringSprites);
}

void EasyAssetsPreload::UnloadIntSprites(const std::string& bundle, LanguagePageType languagePageType) {
    Unload(intSprites, KeyOf(bundle, languagePageType));
}

void EasyAssetsPreload::UnloadStringSprites(const std::string& bundle, LanguagePageType languagePageType) {
    Unload(stringSprites, KeyOf(bundle, languagePageType));
}

void EasyAssetsPreload::Remove() {
    // The tables are emptied before the two releases, so that they no longer hold sprites when
    // unused assets are sought. With the counts gone too, an unload still owed from before does
    // nothing unless the bundle has been loaded again.
    intSprites.clear();
    stringSprites.clear();
    bundleCashDic.clear();
    AssetWapperLoader::ReleaseUnusedAssetBundle(false);
    engine::ReleaseUnusedAssets();
    RD::LogErrorFormat("Preload重置");
    D::LogErrorFormat("Preload重置");
}

Handle<engine::Sprite> EasyAssetsPreload::GetSprite(const std::string& bundle, int number) {
    // Looks only at what was loaded for the base page; sprites loaded for the language page are
    // found by `GetMultiLanSprite`.
    return Find(intSprites, KeyOf(bundle, LanguagePageType::Base), number);
}

Handle<engine::Sprite> EasyAssetsPreload::GetSprite(const std::string& bundle, const std::string& name) {
    return Find(stringSprites, KeyOf(bundle, LanguagePageType::Base), name);
}

Handle<engine::Sprite> EasyAssetsPreload::GetMultiLanSprite(const std::string& bundle, int number) {
    return Find(intSprites, KeyOf(bundle, LanguagePageType::Language), number);
}

Handle<engine::Sprite> EasyAssetsPreload::GetMultiLanSprite(const std::string& bundle, const std::string& name) {
    return Find(stringSprites, KeyOf(bundle, LanguagePageType::Language), name);
}

Preload::SpriteMap<int> EasyAssetsPreload::SwitchIntSprites(const std::string& bundle, const Sprites& sprites) {
    SpriteMap<int> map;
    for (const auto& sprite : sprites) {
        // A sprite named `12` gets the key 12, while one whose name is not a number is left out
        // without a message. Null sprites are skipped as well.
        const std::optional<int> number = sprite ? base::TryParse<int>(sprite->Name()) : std::nullopt;
        // `emplace` keeps the first sprite of a number; later ones are logged and dropped.
        if (number && !map.emplace(*number, sprite).second) {
            ZORVDebug::LogError(Format("重复资源{0}-{1}", bundle, *number));
        }
    }
    return map;
}

Preload::SpriteMap<std::string> EasyAssetsPreload::SwitchStringSprites(const std::string& bundle,
                                                                       const Sprites& sprites) {
    SpriteMap<std::string> map;
    for (const auto& sprite : sprites) {
        // Each sprite that is not null gets an entry by its full name, and the first of equal
        // names wins.
        if (sprite && !map.emplace(sprite->Name(), sprite).second) {
            ZORVDebug::LogError("重复资源" + bundle + "-" + sprite->Name());
        }
    }
    return map;
}

Preload::SpriteMap<int> EasyAssetsPreload::SwitchIntSprites(const Sprites& sprites) {
    // The bundle name serves only the message about duplicates, so the resulting map does not
    // depend on it.
    return SwitchIntSprites("", sprites);
}

Preload::SpriteMap<std::string> EasyAssetsPreload::SwitchStringSprites(const Sprites& sprites) {
    return SwitchStringSprites("", sprites);
}

std::optional<std::string> EasyAssetsPreload::GetAssetBundleName(const std::string& bundle,
                                                                 LanguagePageType languagePageType) {
    const auto path = AssetWapperLoader::CombinPath(bundleName + bundle, languagePageType);
    if (!path) return std::nullopt;
    // Lower-casing makes calls that spell a bundle with different case share one table entry and
    // one count.
    return base::ToLower(*path);
}

}  // namespace lumbra
