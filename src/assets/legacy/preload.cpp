/*
 * Caches the sprites of whole bundles in four tables: by number or by name, each with and without
 * the language. `Load` and `Unload` count uses, so the bundle is fetched at the first use and
 * released at the last. `Fill` caches sprites without counting, from bundles that release
 * themselves. The lookups read the cache alone and load nothing, so a bundle has to be loaded or
 * filled first.
 */
#include "assets/legacy/preload.h"

#include "framework/guards.h"
#include "framework/log/rd.h"

namespace lumbra::Framework::StaleAsset::Preload {
namespace {

/// One of the four caches, with the way to fill it.
template <class Key>
struct Table {
    using Fetch = SpriteDictionary<Key> (*)(const std::string& bundle);

    Fetch loadAll;
    Fetch getAll;
    // Must form the same name that `loadAll` loads under, or `Unload` would release another
    // bundle.
    std::string (*storedName)(const AssetLoaderWrapper::Bundle& bundle);

    std::map<std::string, SpriteDictionary<Key>> sprites;
    // Changed by `Load` and `Unload` alone; a bundle cached by `Fill` has sprites but no count.
    std::map<std::string, int32_t> uses;
    /// The stored name of each bundle in use, which the language of the moment may no longer give.
    std::map<std::string, std::string> held;

    void Load(const std::string& bundle) {
        // Two loads bring the count to 2, but the second returns here, so the loader holds one set
        // of references and two unloads are needed to free it.
        if (bundle.empty() || AddBundleRef(uses, bundle, 1) != 1) return;
        held[bundle] = storedName(bundle);
        sprites[bundle] = loadAll(bundle);
    }

    void Unload(const std::string& bundle) {
        if (bundle.empty() || AddBundleRef(uses, bundle, -1) > 0) return;
        // An unload without a load finds no name here and ends, which leaves sprites cached by
        // `Fill` in place.
        const auto stored = held.extract(bundle);
        if (!stored) return;
        sprites.erase(bundle);
        // Goes by the name kept at load time, so a bundle loaded before a change of language is
        // still the one released.
        AssetLoader::Unload(stored.mapped(), true);
    }

    void Fill(const std::string& bundle) {
        // An empty dictionary counts as present, so a bundle that gave nothing is not fetched
        // again until its entry is removed.
        if (!sprites.contains(bundle)) sprites[bundle] = getAll(bundle);
    }

    [[nodiscard]] Handle<engine::Sprite> Find(const std::string& bundle, const Key& key) const {
        // `find` adds no entry on a miss; `sprites[bundle]` would, and `Fill` would then skip the
        // bundle.
        const auto found = sprites.find(bundle);
        return found == sprites.end() ? nullptr : Safe::Get(found->second, key);
    }

    // Keeps the three functions and replaces the maps with empty ones, so the next `Load` counts
    // from 1 and fetches again.
    void Clear() { *this = {loadAll, getAll, storedName}; }
};

using Wrapper = AssetLoaderWrapper;

Table<int32_t> intTable{AssetUtil::LoadAllIntSprite, AssetUtil::GetAllIntSprite, Wrapper::PlainName};
Table<std::string> stringTable{AssetUtil::LoadAllStringSprite, AssetUtil::GetAllStringSprite, Wrapper::PlainName};
Table<int32_t> multiLanIntTable{AssetUtil::LoadAllMultiLanIntSprite, AssetUtil::GetAllMultiLanIntSprite,
                                Wrapper::LocalizedName};
Table<std::string> multiLanStringTable{AssetUtil::LoadAllMultiLanStringSprite, AssetUtil::GetAllMultiLanStringSprite,
                                       Wrapper::LocalizedName};

}  // namespace

void LoadAllIntSprites(const std::string& bundle) { intTable.Load(bundle); }
void LoadAllStringSprites(const std::string& bundle) { stringTable.Load(bundle); }
void LoadAllMultiLanIntSprites(const std::string& bundle) { multiLanIntTable.Load(bundle); }
void LoadAllMultiLanStringSprites(const std::string& bundle) { multiLanStringTable.Load(bundle); }

void UnloadIntSprites(const std::string& bundle) { intTable.Unload(bundle); }
void UnloadStringSprites(const std::string& bundle) { stringTable.Unload(bundle); }
void UnloadMultiLanIntSprites(const std::string& bundle) { multiLanIntTable.Unload(bundle); }
void UnloadMultiLanStringSprites(const std::string& bundle) { multiLanStringTable.Unload(bundle); }

void GetIntSprites(const std::string& bundle) { intTable.Fill(bundle); }
void GetStringSprites(const std::string& bundle) { stringTable.Fill(bundle); }
void GetMultiLanIntSprites(const std::string& bundle) { multiLanIntTable.Fill(bundle); }
void GetMultiLanStringSprites(const std::string& bundle) { multiLanStringTable.Fill(bundle); }

// Gets the sprites alone; the count and the held name stay for a later `Unload`.
bool RemoveIntSprites(const std::string& bundle) { return UnloadSprites(intTable.sprites, bundle); }
bool RemoveStringSprites(const std::string& bundle) { return UnloadSprites(stringTable.sprites, bundle); }
bool RemoveMultiLanIntSprites(const std::string& bundle) { return UnloadSprites(multiLanIntTable.sprites, bundle); }
bool RemoveMultiLanStringSprites(const std::string& bundle) {
    return UnloadSprites(multiLanStringTable.sprites, bundle);
}

Handle<engine::Sprite> GetSprite(const std::string& bundle, int32_t number) { return intTable.Find(bundle, number); }

Handle<engine::Sprite> GetSprite(const std::string& bundle, const std::string& name) {
    return stringTable.Find(bundle, name);
}

Handle<engine::Sprite> GetMultiLanSprite(const std::string& bundle, int32_t number) {
    return multiLanIntTable.Find(bundle, number);
}

Handle<engine::Sprite> GetMultiLanSprite(const std::string& bundle, const std::string& name) {
    return multiLanStringTable.Find(bundle, name);
}

void RemoveMultiLanSprites() {
    multiLanIntTable.Clear();
    multiLanStringTable.Clear();
    engine::ReleaseUnusedAssets();
}

// The language tables come last because their function ends with the release of unused assets,
// which then covers all four tables.
void Remove() {
    intTable.Clear();
    stringTable.Clear();
    RemoveMultiLanSprites();
    RD::Log("Preload重置");
}

int32_t AddBundleRef(std::map<std::string, int32_t>& refCount, const std::string& bundle, int32_t count) {
    // A new bundle starts at 0. Adding -1 there gives -1, which is reported and set back to 0, so
    // the next load still reaches 1 and fetches.
    int32_t& stored = refCount[bundle];
    stored += count;
    if (stored < 0) {
        stored = 0;
        RD::LogErrorFormat("Preload引用数据异常: {0}", bundle);
    }
    return stored;
}

}  // namespace lumbra::Framework::StaleAsset::Preload
