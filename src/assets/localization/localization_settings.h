#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assets/localization/language.h"
#include "engine/assets/data_asset.h"
#include "engine/assets/text_asset.h"
#include "engine/scene/component.h"

namespace lumbra::EasyLocalization {

enum class ELocalizedAssetType { Any = 0, Text = 1, Sprite = 2, AudioClip = 3 };
ENUM_NAMES(ELocalizedAssetType, Any, Text, Sprite, AudioClip)

/// One rule by which the authoring tools import a spreadsheet.
struct LocalizationImportSettings {
    ELocalizedAssetType LocalizedAssetType = ELocalizedAssetType::Any;
    bool UseFilenameAsDirectory = false;
    bool UseSheetnameAsDirectory = false;
    int32_t RowStartIndex = 0;
    std::optional<std::string> ImportPath;
    std::optional<std::string> AssetsPath;

    static void Reflect(base::TypeBuilder<LocalizationImportSettings>& type);
};

/// The languages that the project offers. Shared by its handles. Main thread only.
///
/// Stored settings should name both language lists: the older one is not empty at first, and is appended to the newer.
class LocalizationSettings : public engine::DataAsset {
public:
    static constexpr const char* ConfigName = "com.easylocalization.settings";
    static constexpr const char* AssetName = "LocalizationSettings";

    /// Those that a loaded scene supplies, else those among the resources. Every call searches afresh.
    [[nodiscard]] static base::Handle<LocalizationSettings> GetInstanceOrNull();
    /// When there are none, it warns and makes default ones.
    [[nodiscard]] static base::Handle<LocalizationSettings> GetOrCreateSettings();
    [[nodiscard]] static base::Handle<LocalizationSettings> Instance() { return GetOrCreateSettings(); }

    [[nodiscard]] std::vector<Language>& AvailableLanguages() { return m_AvailableLanguages2; }
    /// The built-in languages, then the custom ones among the available.
    [[nodiscard]] std::vector<Language> AllLanguages() const;

    int32_t Version = 0;

    // The rest is for the authoring tools.
    std::string ImportLocation = "Assets";
    std::string LocalizationLocation = "Assets";
    std::string LocalizedAssetLocation = "Assets";
    base::Handle<engine::TextAsset> GoogleAuthenticationFile;
    std::vector<LocalizationImportSettings> LocalizationImportSettingsList;

    virtual void OnBeforeSerialize() {}
    /// Moves the entries of the older list to the end of the newer.
    virtual void OnAfterDeserialize();

    static void Reflect(base::TypeBuilder<LocalizationSettings>& type);

private:
    std::vector<SystemLanguage> m_AvailableLanguages{SystemLanguage::ChineseSimplified};
    std::vector<Language> m_AvailableLanguages2{Language::ChineseSimplified()};
};

/// Lets a scene supply the settings.
class LocalizationSettingsBehaviour : public engine::Component {
public:
    base::Handle<LocalizationSettings> settings;

    [[nodiscard]] base::Handle<LocalizationSettings> Settings() const { return settings; }

    static void Reflect(base::TypeBuilder<LocalizationSettingsBehaviour>& type);
};

}  // namespace lumbra::EasyLocalization
