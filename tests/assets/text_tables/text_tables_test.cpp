/*
 * Packs text tables and pictures for several languages and checks how the language classes and UI
 * components use them. Table "aml" answers GetAutoValue and "mml" answers GetManualValue, and both
 * are replaced when LanguageManager::Apply runs. Apply goes by the language of Localization, not
 * by the one set in LanguageManager. Components are made from YAML and stepped once before they
 * are examined.
 */
#include <gmock/gmock.h>

#include "assets/loading/easy_assets_preload.h"
#include "assets/localization/localization.h"
#include "assets/text_tables/language_components.h"
#include "assets/text_tables/language_manager.h"
#include "assets/text_tables/language_model.h"
#include "engine/data/data_file.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/text/text.h"
#include "support/assets/packed_assets_test.h"

namespace lumbra {
namespace {

using EasyLocalization::Language;
using EasyLocalization::Localization;
using Framework::Locale::KeyValue;

class TextTables : public support::PackedAssetsTest {
protected:
    // Returns the bundle's writer, so that texts and pictures can be chained onto it.
    engine::BundleWriter& Pack(const std::string& bundle, const std::string& language = "ChineseSimplified") {
        return packer.Add("Assets/AssetPack/Localization/" + language + "/FolderSingleBundle/" + bundle);
    }

    template <class T>
    static Handle<T> Make(const std::string& yaml) {
        const auto object = engine::Instantiate(engine::ReadTemplate({"test", yaml}));
        Step();
        return object->FindComponent<T>();
    }
};

TEST_F(TextTables, ApplyReadsTheTablesOfTheAppsLanguage) {
    Pack("rtml")
        .AddText("aml", KeyValue{.Texts = {{1, "你好"}}}.ToByteArray())
        .AddText("mml", KeyValue{.Texts = {{2, "手动"}}}.ToByteArray());
    Pack("rtml", "Japanese").AddText("aml", KeyValue{.Texts = {{1, "こんにちは"}}}.ToByteArray());
    // Not a valid table, so that Apply fails for Korean.
    Pack("rtml", "Korean").AddText("aml", "<html>");
    Install();
    EXPECT_EQ(LanguageManager::GetAutoValue(1), std::nullopt);
    // Has no effect on the tables: Apply still loads the Chinese text, because Localization was
    // not changed.
    LanguageManager::SetCurrentLanguage(LanguageManager::Language::JA_JP);
    LanguageManager::Apply();
    EXPECT_EQ(LanguageManager::GetAutoValue(1), "你好");

    Localization::Instance().SetCurrentLanguage(Language::Korean());
    // The automatic table is emptied before the damaged one is parsed. The exception then ends
    // Apply before it reaches the manual table, which keeps its Chinese text.
    EXPECT_THROW(LanguageManager::Apply(), MessageParseError);
    EXPECT_EQ(LanguageManager::GetAutoValue(1), std::nullopt);
    EXPECT_EQ(LanguageManager::GetManualValue(2), "手动");

    Localization::Instance().SetCurrentLanguage(Language::Japanese());
    LanguageManager::Apply();
    EXPECT_EQ(LanguageManager::GetAutoValue(1), "こんにちは");
    // Japanese ships no "mml", so a successful Apply clears the manual table instead of keeping
    // the old one.
    EXPECT_EQ(LanguageManager::GetManualValue(2), std::nullopt);
}

TEST_F(TextTables, EveryAssignmentOfTheFrameworkLanguageIsAnnounced) {
    int calls = 0;
    LanguageManager::OnLanguageChanged += [&calls] { ++calls; };
    LanguageManager::SetCurrentLanguage(LanguageManager::Language::NONE);
    // 4 lies outside the enumeration. The check comes before the event, so calls stays at 1.
    EXPECT_THROW(LanguageManager::SetCurrentLanguage(LanguageManager::Language{4}), base::OutOfRangeError);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(LanguageManager::CurrentLanguageString(), "zh_cn");
}

TEST_F(TextTables, AModelKeepsItsOrderAndRefusesRepeats) {
    LanguageModel model;
    model.Add(9, "same");
    // Key 0 is an ordinary key, and two keys may share a text. GetKey then returns the one added
    // first, 9.
    model.Add(0, "same");
    EXPECT_THROW(model.Add(9, "other"), base::ArgumentError);
    EXPECT_THROW(model.Add(5, std::nullopt), base::ArgumentError);
    EXPECT_EQ(model.GetKey("same"), 9u);
    // A refused Add must leave nothing behind.
    EXPECT_FALSE(model.HasValue("other"));

    model.Save("aml");
    EXPECT_EQ(KeyValue::Parser.ParseFrom(data.Read("AssetPack/Localization/zh-CN/RTMl/aml.bytes")).Texts,
              model.GetEnumerator());
}

TEST_F(TextTables, ALabelShowsItsTextUnlessAnEscapeIsMalformed) {
    // The raw strings hold real backslashes: the first has two valid escapes, and the second ends
    // in a lone backslash.
    Pack("rtml").AddText("aml", KeyValue{.Texts = {{1, R"(a\tb\u4E2D)"}, {2, R"(bad\)"}}}.ToByteArray());
    Install();
    LanguageManager::Apply();
    // Key 1 is shown unescaped, the malformed key 2 leaves the label's old text, and key 3, which
    // is in no table, empties the label.
    for (const auto& [key, shown] : {std::pair{1, "a\tb中"}, {2, "old"}, {3, ""}}) {
        const std::string yaml = Format("Text: {{text: old}}\nLanguageText: {{key: {0}}}", key);
        EXPECT_EQ(Make<engine::ui::Text>(yaml)->GetText(), shown);
    }
    // There is no Text, Image or Button for these to act on. The test passes if making them does
    // not throw.
    Make<LanguageText>("{LanguageText: , LanguageElement: , LanguageButton: }");
}

TEST_F(TextTables, ImagesAndButtonsGetTheSpritesOfTheLanguage) {
    for (const char* name : {"up", "over", "down"}) Pack("ui").AddPicture(name, support::SolidPng({}, 6, 2));
    Install();

    // The image starts disabled and is enabled once it has its sprite. nativeSize takes over the
    // picture's 6 by 2 size.
    auto image = Make<engine::ui::Image>(
        "Image: {enabled: false}\nLanguageElement: {bundleName: ui, assetName: up, nativeSize: true}");
    EXPECT_TRUE(image->IsEnabled());
    EXPECT_EQ(image->Rectangle().SizeDelta(), (engine::Vector2{6, 2}));

    const std::string preloaded = "Image:\nLanguageElement: {bundleName: ui, assetName: up, preloaded: true}";
    // With preloaded set, the component does not load the sprite itself, so this must be checked
    // before the preload below.
    EXPECT_FALSE(Make<engine::ui::Image>(preloaded)->GetSprite());
    EasyAssetsPreload::LoadAllStringSprites("ui", LanguagePageType::Language);
    EXPECT_TRUE(Make<engine::ui::Image>(preloaded)->GetSprite());

    // The assets go in order to the normal, highlighted and pressed states. Empty or absent bundle
    // names repeat the one before, and the disabled state has no asset.
    const auto button =
        Make<engine::ui::Button>("Image:\nButton:\nLanguageButton: {bundles: [ui, ''], assets: [up, over, down]}");
    EXPECT_EQ(button->TargetImage()->GetSprite()->Name(), "up");
    EXPECT_EQ(button->sprites.pressed->Name(), "down");
    EXPECT_FALSE(button->sprites.disabled);

    // Here the bundle name needs its folder, so the first "ui" finds nothing. The third entry has
    // no asset name. Both keep their places as null.
    const auto collection = Make<LanguageElementCollection>(
        "LanguageElementCollection: {bundleNames: [ui, FolderSingleBundle/ui, ui], assetNames: [up, over]}");
    EXPECT_THAT(collection->sprites, testing::ElementsAre(nullptr, button->sprites.highlighted, nullptr));
}

}  // namespace
}  // namespace lumbra
