#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "assets/localization/language.h"
#include "base/event.h"
#include "engine/scene/object.h"

namespace lumbra::EasyLocalization {

class LocalizedAssetBase;

struct LocaleChangedEventArgs {
    std::optional<Language> PreviousLanguage;
    std::optional<Language> CurrentLanguage;
    bool IsAudioLanguageChanged = false;
};

/// The current language of the whole app, and beside it that of its audio. Main thread only.
class Localization final {
public:
    /// Made on first use, with the default language, and kept for the rest of the process.
    static Localization& Instance();

    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    /// Raised for a change of either language.
    base::Event<Localization&, const LocaleChangedEventArgs&> LocaleChanged;

    // Setting a language that equals the present one does nothing at all.
    [[nodiscard]] std::optional<Language> CurrentLanguage() const { return m_CurrentLanguage; }
    void SetCurrentLanguage(std::optional<Language> language);
    [[nodiscard]] std::optional<Language> CurrentAudioLanguage() const { return m_CurrentAudioLanguage; }
    void SetCurrentAudioLanguage(std::optional<Language> language);

    /// The first language that the settings offer; absent when they offer none.
    void SetDefaultLanguage();
    /// The device's language, whether or not the settings offer it.
    void SetSystemLanguage();

    void OnLocaleChanged(const LocaleChangedEventArgs& e) { LocaleChanged.Raise(*this, e); }

    [[nodiscard]] static std::string GetLanguageCode(const Language& language) { return language.Code(); }

    /// Those that are loaded now.
    template <class T = LocalizedAssetBase>
    [[nodiscard]] static std::vector<base::Handle<T>> FindAllLocalizedAssets() {
        return engine::LoadedObjects<T>();
    }

private:
    Localization() = default;

    void Change(std::optional<Language>& current, std::optional<Language> language, bool isAudio);

    static std::unique_ptr<Localization> s_Instance;
    std::optional<Language> m_CurrentLanguage = Language::ChineseSimplified();
    std::optional<Language> m_CurrentAudioLanguage = Language::ChineseSimplified();
};

}  // namespace lumbra::EasyLocalization
