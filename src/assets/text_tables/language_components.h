#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/sprites/sprite_entries.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"

// Components that show what belongs to the app's current language. Each loads once and follows no later change, and
// does nothing on an object that lacks the text, image or button that it works on.

namespace lumbra {

/// Shows a text of the auto table, with its escapes resolved. One with a malformed escape is not applied.
class LanguageText : public engine::Component {
public:
    uint32_t key = 0;

    static void Reflect(base::TypeBuilder<LanguageText>& type);

protected:
    void OnCreate() override;
};

/// Gives the object's image a sprite from a bundle below "FolderSingleBundle/".
class LanguageElement : public engine::Component {
public:
    bool nativeSize = false;
    /// Leaves it to others to enable the image. Otherwise it is enabled once it has its sprite.
    bool takeEnableControl = false;
    /// Takes the sprite from the preload cache instead of loading it.
    bool preloaded = false;
    std::string bundleName;
    std::string assetName;
    Handle<engine::ui::Image> image;

    static void Reflect(base::TypeBuilder<LanguageElement>& type);

protected:
    void OnStart() override;

private:
    [[nodiscard]] Handle<engine::Sprite> FindSprite() const;
};

/// Holds the sprite `assetNames[i]` of each bundle `bundleNames[i]`, whose name is taken as it stands.
class LanguageElementCollection : public engine::Component {
public:
    std::vector<std::string> bundleNames;
    std::vector<std::string> assetNames;
    SpriteList sprites;

    [[nodiscard]] Handle<engine::Sprite> GetSprite(int index) const;

    static void Reflect(base::TypeBuilder<LanguageElementCollection>& type);

protected:
    void OnCreate() override;
};

/// Gives the object's button its normal, highlighted, pressed and disabled sprites, listed in that order as
/// `LoadSpriteEntries` takes them, from bundles below "FolderSingleBundle/".
class LanguageButton : public engine::Component {
public:
    std::vector<std::string> bundles;
    std::vector<std::string> assets;
    SpriteList sprites;

    static void Reflect(base::TypeBuilder<LanguageButton>& type);

protected:
    void OnStart() override;
};

/// Tells authoring tools that a field may be left empty.
struct OptionField final {};

void RegisterLanguageComponents();

}  // namespace lumbra
