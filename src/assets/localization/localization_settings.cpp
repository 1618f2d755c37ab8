/*
 * Looks up the language settings in a fixed order: a component in a scene, then the resources,
 * then a new object with the member defaults. That last object is not kept here, so each call that
 * gets so far warns again and returns a separate one, and edits to it do not reach later callers.
 */
#include "assets/localization/localization_settings.h"

#include "engine/assets/resources.h"
#include "engine/loop/console.h"
#include "engine/scene/scenes.h"

namespace lumbra::EasyLocalization {

base::Handle<LocalizationSettings> LocalizationSettings::GetInstanceOrNull() {
    const auto supplier = engine::Scenes::FindComponent<LocalizationSettingsBehaviour>();
    if (supplier && supplier->Settings()) return supplier->Settings();
    return engine::Resources::Load<LocalizationSettings>(AssetName);
}

base::Handle<LocalizationSettings> LocalizationSettings::GetOrCreateSettings() {
    if (auto settings = GetInstanceOrNull()) return settings;
    engine::Console::Warning("Could not find localization settings. Default will be used.");
    const auto settings = std::make_shared<LocalizationSettings>();
    settings->SetName("Default Localization Settings");
    return settings;
}

std::vector<Language> LocalizationSettings::AllLanguages() const {
    std::vector<Language> languages = Language::BuiltinLanguages();
    for (const Language& language : m_AvailableLanguages2) {
        // The built-in ones are in the list already and would appear twice.
        if (language.Custom()) languages.push_back(language);
    }
    return languages;
}

void LocalizationSettings::OnAfterDeserialize() {
    for (const SystemLanguage language : m_AvailableLanguages) m_AvailableLanguages2.emplace_back(language);
    // Emptied so that a second run adds nothing: older [A] and newer [B] become [] and [B, A], and
    // stay so.
    m_AvailableLanguages.clear();
}

}  // namespace lumbra::EasyLocalization
