/*
 * Keeps one process-wide pair of current languages, one for the app and one for its audio. Both
 * setters go through Change, which stores the new value before it raises LocaleChanged, so a
 * handler that asks for the language gets the new one. The default and the device's language set
 * the app's language only.
 */
#include "assets/localization/localization.h"

#include <utility>

#include "assets/localization/localization_settings.h"

namespace lumbra::EasyLocalization {

std::unique_ptr<Localization> Localization::s_Instance;

Localization& Localization::Instance() {
    if (!s_Instance) {
        // Stored first: what loading the settings runs may already ask for it.
        s_Instance.reset(new Localization());
        s_Instance->SetDefaultLanguage();
    }
    return *s_Instance;
}

void Localization::SetCurrentLanguage(std::optional<Language> language) {
    Change(m_CurrentLanguage, std::move(language), false);
}

void Localization::SetCurrentAudioLanguage(std::optional<Language> language) {
    Change(m_CurrentAudioLanguage, std::move(language), true);
}

void Localization::SetDefaultLanguage() {
    const auto settings = LocalizationSettings::GetOrCreateSettings();
    const std::vector<Language>& available = settings->AvailableLanguages();
    // An empty list clears the language instead of keeping the initial one.
    SetCurrentLanguage(available.empty() ? std::nullopt : std::optional(available.front()));
}

void Localization::SetSystemLanguage() { SetCurrentLanguage(Language(engine::Device::Language())); }

void Localization::Change(std::optional<Language>& current, std::optional<Language> language, bool isAudio) {
    if (current == language) return;
    // Copied, not moved, into the member, since the event arguments below take the value as well.
    auto previous = std::exchange(current, language);
    OnLocaleChanged({std::move(previous), std::move(language), isAudio});
}

}  // namespace lumbra::EasyLocalization
