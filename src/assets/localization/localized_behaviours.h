#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/localization/localized_asset_behaviour.h"
#include "assets/localization/localized_assets.h"
#include "engine/assets/material.h"

// The components that apply each kind of localized asset.

namespace lumbra::EasyLocalization {

/// Escapes are resolved only in a text that holds "\n". With format arguments, the text is their pattern.
/// A step that fails is logged, and the text is shown as it stood before it.
class LocalizedTextBehaviour : public LocalizedGenericAssetBehaviour<LocalizedText> {
public:
    [[nodiscard]] const std::vector<std::string>& FormatArgs() const { return m_FormatArgs; }
    /// Applies them at once.
    void SetFormatArgs(std::vector<std::string> arguments);

    void Reset() override;
    static void Reflect(base::TypeBuilder<LocalizedTextBehaviour>& type);

protected:
    [[nodiscard]] base::Value GetLocalizedValue() const override;

private:
    std::vector<std::string> m_FormatArgs;
};

/// Applies the content of the text asset, as a text.
class LocalizedTextAssetBehaviour : public LocalizedGenericAssetBehaviour<LocalizedTextAsset> {
public:
    [[nodiscard]] const base::TypeInfo& GetValueType() const override { return base::TypeOf<std::string>(); }

protected:
    [[nodiscard]] base::Value GetLocalizedValue() const override;
};

class LocalizedAudioClipBehaviour : public LocalizedGenericAssetBehaviour<LocalizedAudioClip> {};

class LocalizedFontBehaviour : public LocalizedGenericAssetBehaviour<LocalizedFont> {
public:
    void Reset() override;
};

class LocalizedSpriteBehaviour : public LocalizedGenericAssetBehaviour<LocalizedSprite> {
public:
    void Reset() override;
};

class LocalizedTextureBehaviour : public LocalizedGenericAssetBehaviour<LocalizedTexture> {
public:
    void Reset() override;
};

class LocalizedVideoClipBehaviour : public LocalizedGenericAssetBehaviour<LocalizedVideoClip> {
public:
    void Reset() override;
};

/// Sets a texture of the material itself, for all that use it.
class LocalizedMaterialBehaviour : public LocalizedAssetBehaviour {
public:
    base::Handle<engine::Material> Material;
    std::string PropertyName = engine::Material::kMainTexture;
    base::Handle<EasyLocalization::LocalizedTexture> LocalizedTexture;

    static void Reflect(base::TypeBuilder<LocalizedMaterialBehaviour>& type);

protected:
    bool TryUpdateComponentLocalization(bool isOnValidate) override;
};

/// Sets a texture of one of the materials that the object's renderer has to itself.
class LocalizedRendererBehaviour : public LocalizedAssetBehaviour {
public:
    int32_t MaterialIndex = 0;
    std::string PropertyName = engine::Material::kMainTexture;
    base::Handle<EasyLocalization::LocalizedTexture> LocalizedTexture;

    void OnValidate() override;
    static void Reflect(base::TypeBuilder<LocalizedRendererBehaviour>& type);

protected:
    bool TryUpdateComponentLocalization(bool isOnValidate) override;
};

/// Keeps one instance of the current language's template as a child of its object.
class LocalizedTemplateBehaviour : public LocalizedAssetBehaviour {
public:
    base::Handle<EasyLocalization::LocalizedTemplate> LocalizedTemplate;

    static void Reflect(base::TypeBuilder<LocalizedTemplateBehaviour>& type);

protected:
    bool TryUpdateComponentLocalization(bool isOnValidate) override;

private:
    base::Handle<engine::SceneObject> m_TemplateInstance;
};

}  // namespace lumbra::EasyLocalization
