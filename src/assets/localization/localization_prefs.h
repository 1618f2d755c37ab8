#pragma once

#include <string>

#include "assets/localization/localization.h"
#include "engine/scene/component.h"

namespace lumbra {

/// Restores the player's language when it is created, and stores every later change. Its object outlasts scene loads.
///
/// Create it after whatever sets the app's first language, or that overwrites the player's choice.
class LocalizationPrefs : public engine::Component {
public:
    void LoadLanguage();
    /// Unknown unless the stored code is that of an available language.
    [[nodiscard]] EasyLocalization::Language GetSavedLanguage() const;
    /// Without a current language the stored choice stays.
    void SaveLanguage();

    static void Reflect(base::TypeBuilder<LocalizationPrefs>& type);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnLocaleChanged(EasyLocalization::Localization&, const EasyLocalization::LocaleChangedEventArgs&) {
        SaveLanguage();
    }

    std::string m_PrefKey = "GameLanguage";
};

}  // namespace lumbra
