/*
 * Turns localized assets into what components show. The text behaviours compute a value in
 * GetLocalizedValue, while the material, renderer and template behaviours do the whole update
 * themselves in TryUpdateComponentLocalization and return false when they applied nothing. The
 * Reset methods propose a component type and the name of its property as the target.
 */
#include "assets/localization/localized_behaviours.h"

#include <algorithm>

#include "base/exception.h"
#include "base/text/escape.h"
#include "base/text/format.h"
#include "base/text/strings.h"
#include "engine/loop/console.h"
#include "engine/media/renderer.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/image.h"
#include "engine/ui/text/text.h"

namespace lumbra::EasyLocalization {

void LocalizedTextBehaviour::SetFormatArgs(std::vector<std::string> arguments) {
    m_FormatArgs = std::move(arguments);
    ForceUpdateComponentLocalization();
}

base::Value LocalizedTextBehaviour::GetLocalizedValue() const {
    std::string text = GetValueOrDefault(LocalizedAsset()).value_or("");
    try {
        // The literal is two characters, a backslash and an n. `A\nB\tC` gets its line break here
        // and leaves `\t` to Unescape, while `B\tC` alone keeps its backslash. `text` is assigned
        // only after a step has returned, so a step that throws leaves the former text.
        if (base::Contains(text, "\\n")) text = base::Unescape(base::Replace(text, "\\n", "\n"));
        const std::vector<base::FormatArgument> arguments(m_FormatArgs.begin(), m_FormatArgs.end());
        // Without arguments, braces in the text are shown as they stand.
        if (!arguments.empty()) text = base::FormatList(text, arguments);
    } catch (const base::Exception& error) {
        // Raising it would keep the behaviours after this one in the old language.
        engine::Console::Error(base::Format("{0}: cannot resolve the text \"{1}\": {2}", Name(), text, error.what()));
    }
    return text;
}

base::Value LocalizedTextAssetBehaviour::GetLocalizedValue() const {
    // No localized value gives an empty base::Value, whereas a null asset gives an empty text.
    if (!HasLocalizedValue()) return {};
    const auto asset = LocalizedAsset()->Value();
    return asset ? asset->Text() : std::string();
}

void LocalizedTextBehaviour::Reset() {
    TrySetComponentAndPropertyIfNotSet<engine::ui::Text>("text");
    TrySetComponentAndPropertyIfNotSet<engine::ui::WorldText>("text");
}

void LocalizedFontBehaviour::Reset() {
    TrySetComponentAndPropertyIfNotSet<engine::ui::Text>("font");
    TrySetComponentAndPropertyIfNotSet<engine::ui::WorldText>("font");
}

void LocalizedSpriteBehaviour::Reset() { TrySetComponentAndPropertyIfNotSet<engine::ui::Image>("sprite"); }

void LocalizedTextureBehaviour::Reset() { TrySetComponentAndPropertyIfNotSet<engine::ui::RawImage>("texture"); }

void LocalizedVideoClipBehaviour::Reset() { TrySetComponentAndPropertyIfNotSet<engine::VideoPlayer>("clip"); }

bool LocalizedMaterialBehaviour::TryUpdateComponentLocalization(bool /*isOnValidate*/) {
    if (!Material || !LocalizedTexture) return false;
    Material->SetTexture(PropertyName, LocalizedTexture->Value());
    return true;
}

// A negative index becomes 0. The upper bound depends on the renderer, so it is tested at each
// update.
void LocalizedRendererBehaviour::OnValidate() { MaterialIndex = std::max(MaterialIndex, 0); }

bool LocalizedRendererBehaviour::TryUpdateComponentLocalization(bool /*isOnValidate*/) {
    const auto renderer = FindComponent<engine::Renderer>();
    if (!LocalizedTexture || !renderer) return false;
    const auto& materials = renderer->OwnMaterials();
    // The field is public and can turn negative after OnValidate, hence both tests. With 2
    // materials, 0 and 1 pass and 2 is warned about.
    if (MaterialIndex < 0 || MaterialIndex >= std::ssize(materials)) {
        engine::Console::Warning(Name() + ": Material index out of bounds!");
        return false;
    }
    // An empty slot is passed over without a warning.
    if (!materials[MaterialIndex]) return false;
    materials[MaterialIndex]->SetTexture(PropertyName, LocalizedTexture->Value());
    return true;
}

bool LocalizedTemplateBehaviour::TryUpdateComponentLocalization(bool /*isOnValidate*/) {
    if (!LocalizedTemplate) return false;
    const auto original = LocalizedTemplate->Value();
    // The former instance goes first, or each update would leave one more child.
    engine::DestroyImmediate(m_TemplateInstance);
    m_TemplateInstance = engine::Instantiate(original, &GetTransform());
    return true;
}

}  // namespace lumbra::EasyLocalization
