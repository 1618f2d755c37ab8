#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "assets/sprites/sprite_entries.h"
#include "engine/scene/component.h"
#include "framework/guards.h"

/// Components that load sprites through the asset facade once, when they are created, and hand them out. They neither
/// follow a change of language nor release anything. An unknown key or index gives no sprite.
namespace lumbra::Framework::Asset {

class SpriteSource : public engine::Component {
public:
    /// Takes the sprites from the bundles of the current language.
    bool multiLan = false;

    static void Reflect(base::TypeBuilder<SpriteSource>& type);

protected:
    [[nodiscard]] LanguagePageType PageType() const {
        return multiLan ? LanguagePageType::Language : LanguagePageType::Base;
    }
};

/// All sprites of one bundle, by their name or by the number that it spells.
template <class Key>
class BundleSprites : public SpriteSource {
public:
    std::string bundle;
    std::map<Key, Handle<engine::Sprite>> sprites;

    [[nodiscard]] Handle<engine::Sprite> GetSprite(const Key& key) const { return Safe::Get(sprites, key); }

    static void Reflect(base::TypeBuilder<BundleSprites>& type);

protected:
    void OnCreate() override;
};

/// Names its sprites one by one, as `LoadSpriteEntries` takes them.
template <class Key>
class ChosenSprites : public SpriteSource {
public:
    std::vector<std::string> bundles;
    std::vector<Key> assets;

    static void Reflect(base::TypeBuilder<ChosenSprites>& type);

protected:
    [[nodiscard]] SpriteList Load() const;
    /// What stands before the bundles' names.
    [[nodiscard]] virtual std::string Prefix() const;
};

/// Of a repeated key the first entry stays.
template <class Key>
class ChosenSpriteDictionary : public ChosenSprites<Key> {
public:
    std::map<Key, Handle<engine::Sprite>> sprites;

    [[nodiscard]] Handle<engine::Sprite> GetSprite(const Key& key) const { return Safe::Get(sprites, key); }

protected:
    void OnCreate() override;
};

template <class Key>
class ChosenSpriteList : public ChosenSprites<Key> {
public:
    /// In the order of `assets`.
    SpriteList sprites;

    [[nodiscard]] Handle<engine::Sprite> GetSprite(int index) const { return Safe::Get(sprites, index); }

protected:
    void OnCreate() override { sprites = this->Load(); }
};

// These two take their bundle's name as it stands.
using IntSpriteDictionary = BundleSprites<int32_t>;
using StringSpriteDictionary = BundleSprites<std::string>;

// These four look below "FolderSingleBundle/".
using PreloadIntSpriteDictionary = ChosenSpriteDictionary<int32_t>;
using PreloadStringSpriteDictionary = ChosenSpriteDictionary<std::string>;
using PreloadIntSpriteList = ChosenSpriteList<int32_t>;
using PreloadStringSpriteList = ChosenSpriteList<std::string>;

/// Takes its bundles' names as they stand.
class StringSpriteList : public ChosenSpriteList<std::string> {
protected:
    [[nodiscard]] std::string Prefix() const override { return {}; }
};

/// Starts loading `assets[i]` from the base bundle `bundles[i]`, and keeps nothing.
class PreloadAsset : public engine::Component {
public:
    std::vector<std::string> bundles;
    std::vector<std::string> assets;

    static void Reflect(base::TypeBuilder<PreloadAsset>& type);

protected:
    void OnCreate() override;
};

void RegisterSpriteComponents();

}  // namespace lumbra::Framework::Asset
