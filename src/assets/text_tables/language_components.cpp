/*
 * Fills a label, an image, a list or a button with what belongs to the current language. The label
 * and the list do so on creation, the image and the button at their start. Texts come from the
 * auto table, so `LanguageManager::Apply` has to run before a `LanguageText` is created. Sprites
 * are loaded by name, except where an element asks the preload cache.
 */
#include "assets/text_tables/language_components.h"

#include "assets/loading/easy_assets_preload.h"
#include "assets/text_tables/language_manager.h"
#include "base/reflection/type_builder.h"
#include "base/text/escape.h"
#include "engine/loop/console.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/text/text.h"
#include "framework/guards.h"

namespace lumbra {
namespace {

Handle<engine::Sprite> LoadSprite(const std::string& bundle, const std::string& name) {
    return AssetWapperLoader::LoadMulitLanguageAsset<engine::Sprite>(bundle, name, LanguagePageType::Language).result;
}

}  // namespace

void LanguageText::OnCreate() {
    const auto label = FindComponent<engine::ui::Text>();
    if (!label) return;
    try {
        // An unknown key empties the label. The escapes are resolved before `SetText` is called,
        // so when that throws, the label keeps the text it had.
        label->SetText(base::Unescape(LanguageManager::GetAutoValue(key).value_or("")));
    } catch (const base::ArgumentError& error) {
        engine::Console::Error(Format("{0}: cannot resolve the text {1}: {2}", Name(), key, error.what()));
    }
}

void LanguageElement::OnStart() {
    image = FindComponent<engine::ui::Image>();
    if (!image) return;
    // Keeps the image from showing its old content while the sprite is found. The matching call
    // below enables it even if it was disabled before.
    if (!takeEnableControl) image->SetEnabled(false);
    image->SetSprite(FindSprite());
    // Has to follow `SetSprite`, because the native size is that of the sprite.
    if (nativeSize) image->SetNativeSize();
    if (!takeEnableControl) image->SetEnabled(true);
}

Handle<engine::Sprite> LanguageElement::FindSprite() const {
    // The cache is asked with the bare bundle name, while a direct load needs the folder prefix in
    // front of it.
    if (preloaded) return EasyAssetsPreload::GetMultiLanSprite(bundleName, assetName);
    return LoadSprite(EasyAssetsPreload::bundleName + bundleName, assetName);
}

void LanguageElementCollection::OnCreate() {
    for (size_t i = 0; i < bundleNames.size(); ++i) {
        // A bundle without an asset name gets an empty entry, so that index i still means
        // `bundleNames[i]`. Surplus asset names are ignored.
        sprites.push_back(i < assetNames.size() ? LoadSprite(bundleNames[i], assetNames[i]) : nullptr);
    }
}

Handle<engine::Sprite> LanguageElementCollection::GetSprite(int index) const { return Safe::Get(sprites, index); }

void LanguageButton::OnStart() {
    const auto button = FindComponent<engine::ui::Button>();
    if (!button) return;
    // Sprites that were put in before the start are used as they are, and nothing is loaded.
    if (sprites.empty()) {
        sprites = LoadSpriteEntries(EasyAssetsPreload::bundleName, bundles, assets, LanguagePageType::Language);
    }
    button->transition = engine::ui::Transition::SpriteSwap;
    // Entry 0 goes to the image itself, since the button's own set holds only the other states. A
    // short list is allowed: with two sprites, pressed and disabled get none.
    if (const auto image = button->TargetImage()) image->SetSprite(Safe::Get(sprites, 0));
    button->sprites = {
        .highlighted = Safe::Get(sprites, 1), .pressed = Safe::Get(sprites, 2), .disabled = Safe::Get(sprites, 3)};
}

void LanguageText::Reflect(base::TypeBuilder<LanguageText>& type) {
    type.Base<Component>().Field<&LanguageText::key>("key");
}

void LanguageElement::Reflect(base::TypeBuilder<LanguageElement>& type) {
    // `image` is left out, because `OnStart` looks it up on the object.
    type.Base<Component>()
        .Field<&LanguageElement::nativeSize>("nativeSize")
        .Field<&LanguageElement::takeEnableControl>("takeEnableControl")
        .Field<&LanguageElement::preloaded>("preloaded")
        .Field<&LanguageElement::bundleName>("bundleName")
        .Field<&LanguageElement::assetName>("assetName");
}

void LanguageElementCollection::Reflect(base::TypeBuilder<LanguageElementCollection>& type) {
    // Only the names are fields; `sprites` is built from them in `OnCreate`.
    type.Base<Component>()
        .Field<&LanguageElementCollection::bundleNames>("bundleNames")
        .Field<&LanguageElementCollection::assetNames>("assetNames");
}

void LanguageButton::Reflect(base::TypeBuilder<LanguageButton>& type) {
    type.Base<Component>().Field<&LanguageButton::bundles>("bundles").Field<&LanguageButton::assets>("assets");
}

void RegisterLanguageComponents() {
    base::Register<LanguageText>("LanguageText");
    base::Register<LanguageElement>("LanguageElement");
    base::Register<LanguageElementCollection>("LanguageElementCollection");
    base::Register<LanguageButton>("LanguageButton");
}

}  // namespace lumbra
