/*
 * Binds the kinds of asset value to the LocalizedAsset template, from which these classes take
 * their Item and Stored types. The text, text asset, sprite and audio kinds also accept a set of
 * locale values through SetLocaleItems, which passes it to the inherited Fill. The audio kind goes
 * further and overrides both the current language and what an unset value yields.
 */
#pragma once

#include <optional>
#include <string>

#include "assets/localization/localized_asset.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"
#include "engine/media/audio.h"
#include "engine/media/video.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text/font.h"

// The kinds of localized asset.

namespace lumbra::EasyLocalization {

// The optional keeps a missing text apart from an empty one until LocalizedTextBehaviour shows
// both as "".
class LocalizedText : public LocalizedAsset<std::optional<std::string>> {
public:
    using TextLocaleItem = Item;
    void SetLocaleItems(const LocaleValues& assets) override { Fill(assets); }
};

class LocalizedTextAsset : public LocalizedAsset<base::Handle<engine::TextAsset>> {
public:
    using TextAssetLocaleItem = Item;
    void SetLocaleItems(const LocaleValues& assets) override { Fill(assets); }
};

class LocalizedSprite : public LocalizedAsset<base::Handle<engine::Sprite>> {
public:
    using SpriteLocaleItem = Item;
    void SetLocaleItems(const LocaleValues& assets) override { Fill(assets); }
};

/// Follows the audio language, and is silent rather than speak another.
class LocalizedAudioClip : public LocalizedAsset<base::Handle<engine::AudioClip>> {
public:
    using AudioClipLocaleItem = Item;
    void SetLocaleItems(const LocaleValues& assets) override { Fill(assets); }

    [[nodiscard]] std::optional<Language> CurrentLanguage() const override;
    // With isValueSet false the result is null even if `value` holds a clip.
    [[nodiscard]] Stored GetValueOrDefault(bool isValueSet, const Stored& value) const override {
        return isValueSet ? value : nullptr;
    }
};

class LocalizedFont : public LocalizedAsset<base::Handle<engine::ui::Font>> {
public:
    using FontLocaleItem = Item;
};

class LocalizedTemplate : public LocalizedAsset<base::Handle<engine::SceneObject>> {
public:
    using TemplateLocaleItem = Item;
};

class LocalizedTexture : public LocalizedAsset<base::Handle<engine::Texture>> {
public:
    using TextureLocaleItem = Item;
};

class LocalizedVideoClip : public LocalizedAsset<base::Handle<engine::VideoClip>> {
public:
    using VideoClipLocaleItem = Item;
};

}  // namespace lumbra::EasyLocalization
