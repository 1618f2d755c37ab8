/*
 * Checks localization from the language list up to components on a live screen. Tests write
 * settings and localized assets as YAML into the built-in folder, build objects from short
 * templates and then change the current language. The change is announced through an event, and
 * enabled behaviours answer it by fetching their asset's value and writing it to their target.
 * Settings must be stored before the localization singleton is first used, since it picks its
 * first language from them.
 */
#include <gmock/gmock.h>

#include "assets/localization/localization_prefs.h"
#include "assets/localization/localization_settings.h"
#include "assets/localization/localized_behaviours.h"
#include "assets/register_types.h"
#include "base/exception.h"
#include "engine/assets/resources.h"
#include "engine/data/data_file.h"
#include "engine/media/renderer.h"
#include "engine/platform/preferences.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/image.h"
#include "engine/ui/text/text.h"
#include "support/engine/engine_test.h"
#include "support/engine/ui_driver.h"

namespace lumbra::EasyLocalization {
namespace {

using base::Handle;
using engine::SceneObject;
using testing::ElementsAre;

class LocalizationTest : public support::EngineTest {
protected:
    // The YAML below names asset and component types, which have to be registered before they can
    // be read.
    LocalizationTest() { RegisterAssetTypes(); }

    static void Speak(std::optional<Language> language) { Localization::Instance().SetCurrentLanguage(language); }

    /// A built-in localized asset with a Chinese and a Japanese value.
    void StoreAsset(const std::string& name, const char* type, const char* chinese, const char* japanese) {
        // The two items use the two stored forms of a language: a number for the first, and a list
        // with name and code for the second. Reading either asset therefore covers both. The
        // Chinese item comes first and so also serves as the fallback.
        builtin.Write("resources/" + name + ".asset.yaml",
                      base::Concat("type: ", type, "\nm_LocaleItems:\n- {m_Language: 40, m_Value: ", chinese,
                                   "}\n- {m_Language2: [Japanese, ja, false], m_Value: ", japanese, "}"));
    }

    void StoreSettings(const std::string& lists) {
        builtin.Write("resources/LocalizationSettings.asset.yaml", "type: LocalizationSettings\n" + lists);
    }

    void StorePictures() {
        builtin.Write("resources/red.png", engine::Texture(2, 2, kRed).ToPng());
        builtin.Write("resources/blue.png", engine::Texture(2, 2, kBlue).ToPng());
    }

    static Handle<SceneObject> Make(const std::string& yaml, const Handle<engine::Transform>& parent = {}) {
        // The resolver turns plain names in the YAML, such as "flag", into the assets stored under
        // resources.
        return engine::Instantiate(engine::ReadTemplate({"test", yaml, engine::Resources::Resolve}), parent);
    }

    static constexpr engine::Pixel kRed{255, 0, 0, 255};
    static constexpr engine::Pixel kBlue{0, 0, 255, 255};
};

TEST(Languages, ConvertToAndFromTheSystemsAndCompareByCode) {
    EXPECT_EQ(Language::BuiltinLanguages().size(), 43u);
    EXPECT_EQ(Language::ChineseTraditional().Code(), "zh-Hant");
    // A system language without a counterpart gets the name "Unknown", and a number outside the
    // enumeration gives an empty code instead of failing.
    EXPECT_EQ(Language(SystemLanguage::Hindi).Name(), "Unknown");
    EXPECT_EQ(Language(static_cast<SystemLanguage>(99)).Code(), "");
    EXPECT_EQ(static_cast<int>(SystemLanguage(Language::English())), 10);
    // The same name and code as English, yet it converts to 43 and not to 10. Comparison goes by
    // code alone, so this language still equals the built-in one.
    EXPECT_EQ(static_cast<int>(SystemLanguage(Language("English", "en"))), 43);
    EXPECT_EQ(Language("Other", "en"), Language::English());
}

TEST_F(LocalizationTest, OnlyRealChangesAreAnnounced) {
    std::vector<std::string> changes;
    Localization::Instance().LocaleChanged += [&](Localization&, const LocaleChangedEventArgs& e) {
        changes.push_back(base::Concat(e.PreviousLanguage, ">", e.CurrentLanguage, " ", e.IsAudioLanguageChanged));
    };
    EXPECT_TRUE(ConsoleHas("Could not find localization settings. Default will be used."));
    // Only the name differs from the current language. The code is the same, so nothing is
    // announced, and the old name appears in the later events.
    Speak(Language("Renamed", "zh-Hans"));
    Localization::Instance().SetCurrentAudioLanguage(Language::Korean());
    // The first call removes the language, which is announced with an empty new name. The second
    // changes nothing and stays silent.
    Speak(std::nullopt);
    Speak(std::nullopt);
    // The audio event names ChineseSimplified as its previous language and carries the flag True.
    // It leaves the text language alone, so the next event starts from ChineseSimplified again.
    EXPECT_THAT(changes, ElementsAre("ChineseSimplified>Korean True", "ChineseSimplified> False"));
}

TEST_F(LocalizationTest, SettingsComeFromTheSceneOrElseTheResources) {
    StoreSettings("m_AvailableLanguages: [10, 22]\nm_AvailableLanguages2: [{m_Name: Elvish, m_Code: qya}]");
    // The self-defined languages come before the numbered ones, although the file lists them
    // second. That makes Elvish the first available language and so the default.
    EXPECT_EQ(base::Join(LocalizationSettings::Instance()->AvailableLanguages(), " "), "Elvish English Japanese");
    // The 43 built-in languages and the one defined here.
    EXPECT_EQ(LocalizationSettings::Instance()->AllLanguages().size(), 44u);
    EXPECT_EQ(Localization::Instance().CurrentLanguage()->Name(), "Elvish");

    // A component in the scene takes precedence over the stored settings. Its list is emptied, so
    // choosing the default has to end with no language instead of reading a first element that is
    // not there.
    const auto supplier = SceneObject::Create()->AddComponent<LocalizationSettingsBehaviour>();
    supplier->settings = std::make_shared<LocalizationSettings>();
    supplier->settings->AvailableLanguages().clear();
    Localization::Instance().SetDefaultLanguage();
    EXPECT_EQ(Localization::Instance().CurrentLanguage(), std::nullopt);
}

TEST_F(LocalizationTest, ThePlayersChoiceOutlastsARestart) {
    StoreSettings("m_AvailableLanguages: [40, 22]\nm_AvailableLanguages2: []");
    Make("LocalizationPrefs:");
    Speak(Language::Japanese());
    // Removing the language must not overwrite the stored choice: after the restart it is still
    // "ja".
    Speak(std::nullopt);

    Restart();
    EXPECT_EQ(engine::Preferences::GetText("GameLanguage"), "ja");
    // A new component restores the choice. Without it the first available language, number 40,
    // would be current.
    const auto prefs = Make("LocalizationPrefs:")->FindComponent<LocalizationPrefs>();
    EXPECT_EQ(Localization::Instance().CurrentLanguage(), Language::Japanese());

    // French is not among the available languages, so the stored code is ignored and the current
    // language stays.
    engine::Preferences::SetText("GameLanguage", "fr");
    prefs->LoadLanguage();
    EXPECT_EQ(Localization::Instance().CurrentLanguage(), Language::Japanese());
}

TEST_F(LocalizationTest, AnAssetFallsBackOnItsFirstItemButAudioDoesNot) {
    LocalizedText text;
    EXPECT_EQ(text.Value(), std::nullopt);
    // Japanese occurs twice on purpose: the first match wins, so the value is "B" and never "C".
    text.SetLocaleItems({{Language::English(), "A"}, {Language::Japanese(), "B"}, {Language::Japanese(), "C"}});
    // The number 1 is no text, so the whole list is refused. The earlier items must survive, which
    // is why the next value is still "A", the first item, and not "X".
    EXPECT_THROW(text.SetLocaleItems({{Language::English(), "X"}, {Language::French(), 1}}), base::InvalidCastError);
    EXPECT_EQ(text.Value(), "A");
    Speak(Language::Japanese());
    EXPECT_EQ(text.Value(), "B");

    LocalizedAudioClip voice;
    voice.SetLocaleItems({{Language::Japanese(), std::make_shared<engine::AudioClip>()}});
    // The text language is already Japanese, but audio follows a language of its own. With no
    // match there it gives nothing, where the text above fell back on its first item.
    EXPECT_FALSE(voice.Value());
    Localization::Instance().SetCurrentAudioLanguage(Language::Japanese());
    EXPECT_TRUE(voice.Value());
    // The two assets alive in this test, the text and the voice.
    EXPECT_EQ(Localization::FindAllLocalizedAssets().size(), 2u);
}

TEST_F(LocalizationTest, ALiveScreenFollowsTheLanguageWhileEnabled) {
    StorePictures();
    StoreAsset("flag", "LocalizedSprite", "red", "blue");
    StoreAsset("title", "LocalizedText", "你好", "こんにちは");
    const auto panel = Make(R"(
Image:
LocalizedSpriteBehaviour: {m_Component: ".:Image", m_Property: sprite, m_LocalizedAsset: flag}
WorldText:
LocalizedTextBehaviour: {m_Component: ".:WorldText", m_Property: text, m_LocalizedAsset: title})",
                            &support::MakeCanvas().GetTransform());
    const auto label = panel->FindComponent<engine::ui::WorldText>();
    const auto behaviour = panel->FindComponent<LocalizedTextBehaviour>();
    // The label and the picture share one object, so the label's centre shows the colour of the
    // sprite.
    EXPECT_EQ(support::PixelAt(support::CenterOf(*label)), kRed);

    // Disabling one behaviour must not stop the other: the sprite turns blue while the text keeps
    // its Chinese value. Enabling it again catches up with the change it missed.
    behaviour->SetEnabled(false);
    Speak(Language::Japanese());
    EXPECT_EQ(support::PixelAt(support::CenterOf(*label)), kBlue);
    EXPECT_EQ(label->text, "你好");
    behaviour->SetEnabled(true);
    EXPECT_EQ(label->text, "こんにちは");

    // Once its target is destroyed, the behaviour has nothing to write to. It must survive the
    // next change of language without announcing an update.
    behaviour->ComponentLocalizationChanged += [](LocalizedAssetBehaviour&) { ADD_FAILURE(); };
    engine::DestroyImmediate(label);
    Speak(Language::English());
}

TEST_F(LocalizationTest, TextsAreUnescapedAndFormattedOrShownAsTheyStood) {
    const auto label = SceneObject::Create()->AddComponent<engine::ui::Text>();
    const auto behaviour = label->Owner().AddComponent<LocalizedTextBehaviour>();
    // Reset picks the text component beside the behaviour as the target, so no property has to be
    // named here.
    behaviour->Reset();
    // Without arguments, a placeholder leaves the text as stored, even its "\t". With them,
    // "{0,3}" pads "x" to three characters and "{{{1}}}" gives "{y}". If "{1}" has no argument,
    // the escape is still converted but the placeholder stays. One invalid escape leaves the whole
    // text untouched, its valid "\n" included. A missing text is shown as empty.
    const struct {
        std::optional<std::string> stored;
        std::vector<std::string> arguments;
        std::string shown;
    } cases[] = {{R"(a\nb\tc)", {}, "a\nb\tc"},          {R"(a\tb {0})", {}, R"(a\tb {0})"},
                 {"{0,3}{{{1}}}", {"x", "y"}, "  x{y}"}, {R"(a\n{1})", {"x"}, "a\n{1}"},
                 {R"(a\n\中)", {}, R"(a\n\中)"},         {std::nullopt, {"x"}, ""}};
    for (const auto& [stored, arguments, shown] : cases) {
        const auto text = std::make_shared<LocalizedText>();
        text->SetLocaleItems({{Language::English(), stored}});
        behaviour->SetLocalizedAsset(text);
        behaviour->SetFormatArgs(arguments);
        EXPECT_EQ(label->GetText(), shown);
    }
}

TEST_F(LocalizationTest, EachBehaviourFindsItsUsualTarget) {
    const auto object = Make("{RawImage: , WorldText: , VideoPlayer: }");
    const Handle<LocalizedGenericAssetBehaviourBase> behaviours[] = {
        object->AddComponent<LocalizedTextureBehaviour>(), object->AddComponent<LocalizedFontBehaviour>(),
        object->AddComponent<LocalizedVideoClipBehaviour>()};
    for (const auto& behaviour : behaviours) {
        behaviour->Reset();
        EXPECT_TRUE(behaviour->TryInitializeProperty()) << behaviour->ToString();
    }
    // A texture cannot be written to a text property, so the target is refused although the
    // component is there.
    EXPECT_FALSE(behaviours[0]->TrySetComponentAndProperty<engine::ui::WorldText>("text"));
}

TEST_F(LocalizationTest, ATemplateHasOneInstanceAlsoWhenItHoldsSubscribers) {
    StoreAsset("title", "LocalizedText", "a", "b");
    builtin.Write("resources/sign.template.yaml",
                  "Text:\nLocalizedTextBehaviour: {m_Component: '.:Text', m_Property: text, m_LocalizedAsset: title}");
    StoreAsset("signs", "LocalizedTemplate", "!asset sign", "null");
    // The holder creates its instance of the sign as a child. The copy made next already contains
    // that child and must adopt or replace it, not add a second one.
    const auto holder = Make("LocalizedTemplateBehaviour: {LocalizedTemplate: signs}");
    EXPECT_EQ(engine::Instantiate(holder)->GetTransform().Children().size(), 1u);

    // English has no item, so the fallback is the same template, and there must still be one
    // instance. The sign listens for the same event itself, so this also covers changing instances
    // while listeners are being called.
    Speak(Language::English());
    EXPECT_EQ(holder->FindComponentsBelow<engine::ui::Text>().size(), 1u);
    // The Japanese value is null, which takes the instance away and puts nothing in its place.
    Speak(Language::Japanese());
    EXPECT_TRUE(holder->GetTransform().Children().empty());
}

TEST_F(LocalizationTest, AMaterialAndATextAssetFollowTheLanguage) {
    StorePictures();
    StoreAsset("skin", "LocalizedTexture", "red", "blue");
    builtin.Write("resources/terms.txt", "条款");
    StoreAsset("legal", "LocalizedTextAsset", "terms", "null");
    const auto object = Make(R"(
Text:
LocalizedTextAssetBehaviour: {m_Component: ".:Text", m_Property: text, m_LocalizedAsset: legal}
LocalizedMaterialBehaviour: {LocalizedTexture: skin})");
    const auto label = object->FindComponent<engine::ui::Text>();
    EXPECT_EQ(label->GetText(), "条款");

    const auto material = std::make_shared<engine::Material>();
    // The material is set after the behaviour was created and gets its texture with the next
    // change of language.
    object->FindComponent<LocalizedMaterialBehaviour>()->Material = material;
    Speak(Language::Japanese());
    EXPECT_EQ(material->GetTexture()->At(0, 0), kBlue);
    // The Japanese text asset is null. The label must be emptied and not keep the Chinese text.
    EXPECT_EQ(label->GetText(), "");
}

TEST_F(LocalizationTest, ARendererGetsTheTextureInItsOwnMaterial) {
    StorePictures();
    StoreAsset("skin", "LocalizedTexture", "red", "blue");
    // The behaviour exists before its renderer, so it has to find the renderer when the language
    // changes.
    const auto cube = Make("name: Cube\nLocalizedRendererBehaviour: {LocalizedTexture: skin}");
    const auto shared = std::make_shared<engine::Material>();
    const auto renderer = cube->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(shared);
    Speak(Language::Japanese());
    EXPECT_EQ(renderer->OwnMaterial()->GetTexture()->At(0, 0), kBlue);
    // The texture goes into the renderer's own material. Writing it to the shared one would change
    // other objects that use the same material.
    EXPECT_FALSE(shared->GetTexture());

    // An index outside the materials is reported with the object's name instead of being used.
    cube->FindComponent<LocalizedRendererBehaviour>()->MaterialIndex = -1;
    Speak(Language::English());
    EXPECT_TRUE(ConsoleHas("Cube: Material index out of bounds!"));
}

}  // namespace
}  // namespace lumbra::EasyLocalization
