/*
 * Describes the localization types to the reflection table. Each Reflect function names a type's
 * base and its fields, and RegisterLocalizationTypes then enters the types under their full names.
 * RegisterKind does this for a whole family at once: the item, the asset template, the asset and
 * its behaviour. The strings are independent of the C++ identifiers, so a member can be renamed
 * freely, but a changed string no longer matches data or lookups that use the old one.
 */
#include "assets/localization/localization_types.h"

#include "assets/localization/localization_prefs.h"
#include "assets/localization/localization_settings.h"
#include "assets/localization/localized_behaviours.h"
#include "base/reflection/type_builder.h"

namespace lumbra {

using base::kSerialized;
using base::Register;
using base::TypeBuilder;

void LocalizationPrefs::Reflect(TypeBuilder<LocalizationPrefs>& type) {
    // Serialized, so a stored component can use another key than the default "GameLanguage".
    type.Base<Component>().Field<&LocalizationPrefs::m_PrefKey>("m_PrefKey", kSerialized);
}

namespace EasyLocalization {

void Language::Reflect(TypeBuilder<Language>& type) {
    type.Field<&Language::m_Name>("m_Name", kSerialized)
        .Field<&Language::m_Code>("m_Code", kSerialized)
        .Field<&Language::m_Custom>("m_Custom", kSerialized);
}

void LocalizationImportSettings::Reflect(TypeBuilder<LocalizationImportSettings>& type) {
    using Self = LocalizationImportSettings;
    // The strings here differ from the member names, as in "m_rowStartIndex" for RowStartIndex,
    // and must be kept when a member is renamed.
    type.Field<&Self::LocalizedAssetType>("m_localizedAssetType", kSerialized)
        .Field<&Self::UseFilenameAsDirectory>("m_useFilenameAsDirectory", kSerialized)
        .Field<&Self::UseSheetnameAsDirectory>("m_useSheetnameAsDirectory", kSerialized)
        .Field<&Self::RowStartIndex>("m_rowStartIndex", kSerialized)
        .Field<&Self::ImportPath>("m_importPath", kSerialized)
        .Field<&Self::AssetsPath>("m_assetsPath", kSerialized);
}

void LocalizationSettings::Reflect(TypeBuilder<LocalizationSettings>& type) {
    using Self = LocalizationSettings;
    // Both language lists are entered because OnAfterDeserialize moves the older one into the
    // newer. Dropping the older would lose the languages of settings that store only that list.
    type.Base<DataAsset>()
        .Field<&Self::Version>("m_Version", kSerialized)
        .Field<&Self::m_AvailableLanguages>("m_AvailableLanguages", kSerialized)
        .Field<&Self::m_AvailableLanguages2>("m_AvailableLanguages2", kSerialized)
        .Field<&Self::ImportLocation>("m_ImportLocation", kSerialized)
        .Field<&Self::LocalizationLocation>("m_LocalizationLocation", kSerialized)
        .Field<&Self::LocalizedAssetLocation>("m_LocalizedAssetLocation", kSerialized)
        .Field<&Self::GoogleAuthenticationFile>("GoogleAuthenticationFile")
        .Field<&Self::LocalizationImportSettingsList>("m_LocalizationImportSettings", kSerialized)
        .AfterLoad<&Self::OnAfterDeserialize>();
}

void LocalizationSettingsBehaviour::Reflect(TypeBuilder<LocalizationSettingsBehaviour>& type) {
    type.Base<Component>().Field<&LocalizationSettingsBehaviour::settings>("settings");
}

void LocaleItemBase::Reflect(TypeBuilder<LocaleItemBase>& type) {
    // A number of 0 or more in m_Language wins over whatever m_Language2 was loaded with.
    // OnAfterDeserialize then sets it back to -1, so the conversion happens once and a later save
    // carries the language in m_Language2 alone.
    type.Field<&LocaleItemBase::m_Language>("m_Language", kSerialized)
        .Field<&LocaleItemBase::m_Language2>("m_Language2", kSerialized)
        .AfterLoad<&LocaleItemBase::OnAfterDeserialize>();
}

// The base has no fields of its own; the items are entered by LocalizedAsset, which knows their
// type.
void LocalizedAssetBase::Reflect(TypeBuilder<LocalizedAssetBase>& type) { type.Base<DataAsset>(); }

void LocalizedAssetBehaviour::Reflect(TypeBuilder<LocalizedAssetBehaviour>& type) { type.Base<Component>(); }

void LocalizedGenericAssetBehaviourBase::Reflect(TypeBuilder<LocalizedGenericAssetBehaviourBase>& type) {
    // The resolved m_PropertyInfo is left out on purpose: it is a pointer into the reflection
    // table, valid for this process only. OnCreate finds it again from the component and the
    // property name.
    type.Base<LocalizedAssetBehaviour>()
        .Field<&LocalizedGenericAssetBehaviourBase::m_Component>("m_Component", kSerialized)
        .Field<&LocalizedGenericAssetBehaviourBase::m_Property>("m_Property", kSerialized);
}

void LocalizedTextBehaviour::Reflect(TypeBuilder<LocalizedTextBehaviour>& type) {
    // Written without arguments, the template's name is the one inherited from the base class, so
    // it means the very instantiation that this behaviour derives from.
    type.Base<LocalizedGenericAssetBehaviour>().Field<&LocalizedTextBehaviour::m_FormatArgs>("m_FormatArgs",
                                                                                             kSerialized);
}

void LocalizedMaterialBehaviour::Reflect(TypeBuilder<LocalizedMaterialBehaviour>& type) {
    type.Base<LocalizedAssetBehaviour>()
        .Field<&LocalizedMaterialBehaviour::Material>("Material")
        .Field<&LocalizedMaterialBehaviour::PropertyName>("PropertyName")
        .Field<&LocalizedMaterialBehaviour::LocalizedTexture>("LocalizedTexture");
}

void LocalizedRendererBehaviour::Reflect(TypeBuilder<LocalizedRendererBehaviour>& type) {
    type.Base<LocalizedAssetBehaviour>()
        .Field<&LocalizedRendererBehaviour::MaterialIndex>("MaterialIndex")
        .Field<&LocalizedRendererBehaviour::PropertyName>("PropertyName")
        .Field<&LocalizedRendererBehaviour::LocalizedTexture>("LocalizedTexture");
}

void LocalizedTemplateBehaviour::Reflect(TypeBuilder<LocalizedTemplateBehaviour>& type) {
    // The instance is listed so that a copy of the object replaces its own child instead of adding a second.
    type.Base<LocalizedAssetBehaviour>()
        .Field<&LocalizedTemplateBehaviour::LocalizedTemplate>("LocalizedTemplate")
        .Field<&LocalizedTemplateBehaviour::m_TemplateInstance>("m_TemplateInstance", kSerialized);
}

namespace {

/// Registers "Localized" + `kind` and its behaviour, with the templates that they are made of.
template <class Asset, class Behaviour>
void RegisterKind(const std::string& kind) {
    // For "Font" the names are EasyLocalization.LocalizedFont for the asset, the same with
    // ".FontLocaleItem" for its item and with "Behaviour" for its behaviour, and
    // EasyLocalization.LocalizedAsset<Font> for the template.
    const std::string name = "EasyLocalization.Localized" + kind;
    Register<typename Asset::Item>((name + "." + kind + "LocaleItem").c_str());
    // This instantiation depends on the stored type alone, so two kinds with the same stored type
    // would enter one C++ type under two names.
    Register<LocalizedAsset<typename Asset::Stored>>(("EasyLocalization.LocalizedAsset<" + kind + ">").c_str());
    Register<Asset>(name.c_str());
    // A behaviour that derives straight from LocalizedAssetBehaviour, as the template one does,
    // has no generic layer to enter. The test must be made at compile time, so that the generic
    // class is not instantiated for such a kind.
    if constexpr (std::derived_from<Behaviour, LocalizedGenericAssetBehaviourBase>) {
        const std::string generic = "EasyLocalization.LocalizedGenericAssetBehaviour<" + kind + ">";
        Register<LocalizedGenericAssetBehaviour<Asset>>(generic.c_str());
    }
    Register<Behaviour>((name + "Behaviour").c_str());
}

}  // namespace

void RegisterLocalizationTypes() {
    Register<Language>("EasyLocalization.Language");
    Register<ELocalizedAssetType>("EasyLocalization.ELocalizedAssetType");
    Register<LocalizationImportSettings>("EasyLocalization.LocalizationImportSettings");
    Register<LocalizationSettings>("EasyLocalization.LocalizationSettings");
    Register<LocalizationSettingsBehaviour>("EasyLocalization.LocalizationSettingsBehaviour");
    // No prefix here, as this class lives in the outer namespace.
    Register<LocalizationPrefs>("LocalizationPrefs");

    // The bases that the kinds share are entered here once, because RegisterKind runs again for
    // each kind.
    Register<LocaleItemBase>("EasyLocalization.LocaleItemBase");
    Register<LocalizedAssetBase>("EasyLocalization.LocalizedAssetBase");
    Register<LocalizedAssetBehaviour>("EasyLocalization.LocalizedAssetBehaviour");
    Register<LocalizedGenericAssetBehaviourBase>("EasyLocalization.LocalizedGenericAssetBehaviourBase");

    // The string must fit the two types beside it, since nothing ties them together at compile
    // time. A new kind needs one such line, and its asset must offer Item and Stored.
    RegisterKind<LocalizedAudioClip, LocalizedAudioClipBehaviour>("AudioClip");
    RegisterKind<LocalizedFont, LocalizedFontBehaviour>("Font");
    RegisterKind<LocalizedSprite, LocalizedSpriteBehaviour>("Sprite");
    RegisterKind<LocalizedTemplate, LocalizedTemplateBehaviour>("Template");
    RegisterKind<LocalizedText, LocalizedTextBehaviour>("Text");
    RegisterKind<LocalizedTextAsset, LocalizedTextAssetBehaviour>("TextAsset");
    RegisterKind<LocalizedTexture, LocalizedTextureBehaviour>("Texture");
    RegisterKind<LocalizedVideoClip, LocalizedVideoClipBehaviour>("VideoClip");
    // These two use the existing LocalizedTexture asset and bring no asset or item type of their
    // own, so RegisterKind does not apply.
    Register<LocalizedMaterialBehaviour>("EasyLocalization.LocalizedMaterialBehaviour");
    Register<LocalizedRendererBehaviour>("EasyLocalization.LocalizedRendererBehaviour");
}

}  // namespace EasyLocalization
}  // namespace lumbra
