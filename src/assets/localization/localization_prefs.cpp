/*
 * Ties the app's language to the engine's preferences. On creation the stored code is looked up
 * among the available languages and applied. After that each LocaleChanged writes the current
 * language's code back, even when only the audio language changed.
 */
#include "assets/localization/localization_prefs.h"

#include "assets/localization/localization_settings.h"
#include "engine/platform/preferences.h"
#include "engine/scene/scenes.h"

namespace lumbra {

using EasyLocalization::Language;
using EasyLocalization::Localization;

void LocalizationPrefs::OnCreate() {
    engine::Scenes::KeepAcrossLoads(Owner());
    LoadLanguage();
    // Subscribed only after loading, so that restoring the choice does not write it straight back.
    Localization::Instance().LocaleChanged += base::Bind<&LocalizationPrefs::OnLocaleChanged>(this);
}

void LocalizationPrefs::OnDestroy() {
    Localization::Instance().LocaleChanged -= base::Bind<&LocalizationPrefs::OnLocaleChanged>(this);
}

void LocalizationPrefs::LoadLanguage() {
    const Language saved = GetSavedLanguage();
    if (saved != Language::Unknown()) Localization::Instance().SetCurrentLanguage(saved);
}

Language LocalizationPrefs::GetSavedLanguage() const {
    if (!engine::Preferences::Has(m_PrefKey)) return Language::Unknown();
    const std::string code = engine::Preferences::GetText(m_PrefKey);
    const auto settings = EasyLocalization::LocalizationSettings::Instance();
    for (const Language& language : settings->AvailableLanguages()) {
        // Codes are compared, so a language since removed from the settings yields Unknown, and
        // LoadLanguage then leaves the current one alone.
        if (language.Code() == code) return language;
    }
    return Language::Unknown();
}

void LocalizationPrefs::SaveLanguage() {
    const auto language = Localization::Instance().CurrentLanguage();
    if (!language) return;
    engine::Preferences::SetText(m_PrefKey, language->Code());
    engine::Preferences::Save();
}

}  // namespace lumbra
