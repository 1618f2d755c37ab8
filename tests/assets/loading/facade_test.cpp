/*
 * Drives the static loading facade, the sprite preload tables and the editor loader against small
 * packed bundles. Tests add bundles to the packer first and call Install before loading, because
 * paths are resolved through the installed manifest. Loads raise a bundle's reference count and
 * unloads lower it, so several tests pair them exactly and then look at which bundles or assets
 * are still alive. The language is shared state that decides which folder a language page reads.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include "assets/loading/asset_database_loader.h"
#include "assets/loading/easy_assets_preload.h"
#include "assets/localization/localization.h"
#include "engine/assets/text_asset.h"
#include "framework/files/unix_path.h"
#include "support/assets/packed_assets_test.h"

namespace lumbra {
namespace {

using EasyLocalization::Language;
using EasyLocalization::Localization;
using engine::TextAsset;
using Facade = AssetWapperLoader;
using Page = LanguagePageType;
using Preload = EasyAssetsPreload;

using AssetFacade = support::PackedAssetsTest;

TEST_F(AssetFacade, LanguagePagesFollowTheCurrentLanguage) {
    packer.Add("Assets/AssetPack/Base/words").AddText("hello", "base");
    packer.Add("Assets/AssetPack/Localization/ChineseSimplified/words").AddText("hello", "你好");
    packer.Add("Assets/AssetPack/Localization/Japanese/words").AddText("hello", "こんにちは");
    Install();
    // The same two names are asked for throughout, so a different text can only come from the page
    // and the current language.
    const auto hello = [](Page page) { return Facade::LoadMulitLanguageAsset<TextAsset>("words", "hello", page); };

    Localization::Instance().SetCurrentLanguage(Language::ChineseSimplified());
    EXPECT_EQ(hello(Page::Language).result->Text(), "你好");
    Localization::Instance().SetCurrentLanguage(Language::Japanese());
    EXPECT_EQ(hello(Page::Language).result->Text(), "こんにちは");
    EXPECT_EQ(hello(Page::Base).result->Text(), "base");
    // Unload returns the bundle's file name, the same one that a load reports as bundleName.
    EXPECT_EQ(Facade::Unload("words", false, Page::Language), hello(Page::Language).bundleName);

    // Without a current language there is no folder to look in. A page value outside the
    // enumeration, such as 7, is likewise answered with an error.
    Localization::Instance().SetCurrentLanguage(std::nullopt);
    EXPECT_TRUE(hello(Page::Language).error);
    EXPECT_TRUE(hello(Page{7}).error);
}

TEST_F(AssetFacade, AsynchronousLoadsHandBackTheCallersArguments) {
    packer.Add(BasePath("words")).AddText("a", "1").AddText("b", "2");
    Install();
    std::vector<std::string> results;
    // The trailing list is handed back to the callback as its second argument: text "2" and
    // argument "!" join to "2!". The other load joins both texts of the bundle to "12". Either may
    // finish first, so the results are compared without order.
    Facade::DirectorLoadAssetAsync<TextAsset>(
        "words", "b",
        [&](Handle<TextAsset> text, const base::Values& args) { results.push_back(text->Text() + args[0].ToString()); },
        Page::Base, false, {"!"});
    Facade::DirectorLoadAllAssetAsync<TextAsset>(BasePath("words"), [&](Facade::List<TextAsset> all, base::Values) {
        results.push_back(all.at(0)->Text() + all.at(1)->Text());
    });
    RunUntil([&] { return results.size() == 2; });
    EXPECT_THAT(results, testing::UnorderedElementsAre("2!", "12"));

    // Both loads opened the same bundle, one by its short name and one by its full path, so its
    // count is 2. The first unload leaves it open at 1 and the second closes it.
    Facade::Unload("words");
    EXPECT_EQ(engine::Bundle::AllOpen().size(), 1);
    Facade::UnloadN("words", Page::Base, 1);
    EXPECT_EQ(engine::Bundle::AllOpen().size(), 0);
}

TEST_F(AssetFacade, DirectorOperationsTakeFullPathsAndFileNames) {
    // This bundle lies outside the base folder, so a page-based load of "words" fails, while the
    // Director calls take the path as it stands and find it.
    packer.Add("words").AddText("a", "1").AddText("b", "2");
    Install();
    EXPECT_TRUE(Facade::LoadAllMulitLanguageAsset<TextAsset>("words", Page::Base).error);
    EXPECT_EQ(Facade::DirectorLoadAllMulitLanguageAsset<TextAsset>("words", false).result.size(), 2);
    const auto [text, error, name] = Facade::DirectorLoadAsset<TextAsset>("words", "b", false);
    EXPECT_TRUE(ConsoleHas("Load path:words fileb"));

    // Unloading goes by file name here, not by path. The two successful loads above hold a count
    // of 2, so the first call leaves the text alive although it asks for assets to be destroyed.
    // The second reaches zero, and the handle turns empty.
    Facade::DirectorUnloadN(name.value(), 1, true);
    EXPECT_EQ(text->Text(), "2");
    Facade::DirectorUnloadN(*name, 1, true);
    EXPECT_FALSE(text);
}

TEST_F(AssetFacade, BeforeInitializeOnlyBuiltinScenesLoad) {
    // With no loader in place, loads answer with an error, even when the callback is null, and
    // unloads must simply return.
    EXPECT_TRUE(Facade::LoadAsset<TextAsset>("words", "a").error);
    EXPECT_TRUE(Facade::LoadAllAssetAsync<TextAsset>("words", nullptr));
    Facade::UnloadAll();
    Facade::UnLoadScene("Ready");

    builtin.Write("scenes/Menu.yaml", "[]");
    std::vector<std::optional<Error>> errors;
    for (const char* scene : {"Menu", "Nowhere"}) {
        Facade::LoadScene(scene, [&](const std::optional<Error>& error) { errors.push_back(error); });
    }
    // The errors are read before any step is taken, so both callbacks have to run inside
    // LoadScene. The active scene is looked at after a step.
    EXPECT_FALSE(errors.at(0));
    EXPECT_THAT(errors.at(1)->Message(), testing::StartsWith("Failed to load scene Nowhere: "));
    Step();
    EXPECT_EQ(engine::Scenes::Active()->Name(), "Menu");
}

TEST_F(AssetFacade, OnlyAbsentVersionsGetDefaults) {
    // This is a reference to the shared configuration, so it shows each later change without being
    // fetched again.
    const Facade::DownloadConfigCache& config = Facade::GetDownloadConfig();
    Facade::SetDownloadConfig({"url"}, "7");
    EXPECT_EQ(config.appVersion, "7");
    EXPECT_TRUE(config.IsValid());
    // An absent version becomes "1.0.0", yet the configuration stays invalid because it has no
    // URL.
    Facade::SetDownloadConfig({}, std::nullopt);
    EXPECT_EQ(config.currentVersion + " " + config.appVersion, "1.0.0 1.0.0");
    EXPECT_FALSE(config.IsValid());
    // An empty version counts as given: no default replaces it, and the configuration is invalid
    // despite its URL.
    Facade::SetDownloadConfig({"url"}, "");
    EXPECT_FALSE(config.IsValid());
}

class SpritePreload : public support::PackedAssetsTest {
protected:
    SpritePreload() {
        auto& icons = packer.Add(BasePath("FolderSingleBundle/Icons")).AddTexture("atlas", support::SolidPng());
        // The names probe the number parser: "01" and "1" are the same number, " -2 " has blanks
        // around it, "12a" has a trailing letter and 99999999999 is too large for a 32-bit
        // integer. The second "12a" is a duplicate for the table of names.
        for (const char* name : {"01", "1", " -2 ", "12a", "99999999999", "12a"}) icons.AddSprite(name, "atlas");
        packer.Add("Assets/AssetPack/Localization/Japanese/FolderSingleBundle/Icons")
            .AddPicture("5", support::SolidPng());
        Install();
    }
};

TEST_F(SpritePreload, IndexesByNumberAndByNameKeepingTheFirst) {
    EXPECT_FALSE(Preload::GetSprite("Icons", 1));
    Preload::LoadAllIntSprites("Icons", Page::Base);
    // The folder is written in capitals here and still reaches the bundle that the line above
    // loaded as "Icons".
    Preload::LoadAllStringSprites("ICONS", Page::Base);
    // "01" and "1" both give the key 1. The first one stays in the table, and the second is
    // reported in the console with the lower-cased path and the key.
    EXPECT_EQ(Preload::GetSprite("Icons", 1)->Name(), "01");
    EXPECT_TRUE(Preload::GetSprite("Icons", -2));
    // "12a" must be rejected as a whole, not read as 12 up to its letter. It is still available by
    // name.
    EXPECT_FALSE(Preload::GetSprite("Icons", 12));
    EXPECT_TRUE(Preload::GetSprite("Icons", "12a"));
    EXPECT_TRUE(ConsoleHas("重复资源assets/assetpack/base/foldersinglebundle/icons-1\n"));
    EXPECT_TRUE(ConsoleHas("icons-12a"));

    Localization::Instance().SetCurrentLanguage(Language::Japanese());
    Preload::LoadAllIntSprites("Icons", Page::Language);
    EXPECT_TRUE(Preload::GetMultiLanSprite("Icons", 5));
    // There is no English bundle, so this load logs a failure, and the Japanese sprite 5 must not
    // go on answering for the new language.
    Localization::Instance().SetCurrentLanguage(Language::English());
    Preload::LoadAllIntSprites("Icons", Page::Language);
    EXPECT_FALSE(Preload::GetMultiLanSprite("Icons", 5));
    EXPECT_TRUE(ConsoleHas("加载bundle失败：assets/assetpack/localization/english/"));
}

TEST_F(SpritePreload, OneCountServesBothTables) {
    // Both loads add to one count, giving 2. Unloading the numbers brings it to 1 and clears
    // nothing. Unloading the names brings it to 0 and clears the table of names alone, which is
    // why sprite 1 is still found by number but not by name.
    Preload::LoadAllIntSprites("Icons", Page::Base);
    Preload::LoadAllStringSprites("Icons", Page::Base);
    Preload::UnloadIntSprites("Icons", Page::Base);
    Preload::UnloadStringSprites("Icons", Page::Base);
    EXPECT_TRUE(Preload::GetSprite("Icons", 1));
    EXPECT_FALSE(Preload::GetSprite("Icons", "1"));

    // Destroying the assets leaves the number table without a live sprite. The next load has to
    // fill it again instead of trusting that the folder was loaded before.
    Facade::UnloadAll(true);
    EXPECT_FALSE(Preload::GetSprite("Icons", 1));
    Preload::LoadAllIntSprites("Icons", Page::Base);
    EXPECT_TRUE(Preload::GetSprite("Icons", 1));

    // Removing the preload must release its textures and its bundles, so nothing of either kind
    // may be left.
    Preload::Remove();
    EXPECT_THAT(engine::LoadedObjects<engine::Texture>(), testing::IsEmpty());
    EXPECT_THAT(engine::Bundle::AllOpen(), testing::IsEmpty());
}

using EditorLoader = support::PackedAssetsTest;

TEST_F(EditorLoader, FindsAssetsInTheFirstListThatReadsButCannotLoadThem) {
    // The editor loader looks for its lists under the relative path "Builds/", so the working
    // directory has to be the test's own data folder.
    ASSERT_EQ(chdir(data.Path().c_str()), 0);
    const auto editor = std::make_shared<AssetDatabaseLoader>();
    EXPECT_EQ(editor->UseManifest(nullptr, host)->Message(), "Failed to load manifest from any of the attempted paths");
    EXPECT_THAT(editor->LoadAll<TextAsset>("words", true).result, testing::IsEmpty());

    const std::string publish = "Builds/" + UnixPath::GetPlatform() + "/Publish/";
    // The first list exists but has a wrong key, so the loader has to go on to the second one
    // instead of stopping at the first file it finds.
    data.Write(publish + "assetbundles_manifest.yaml", "Wrong: 1");
    data.Write(publish + "localAssetbundles_manifest.yaml",
               Format("AssetBundles:\n  {0}: {{Assets: [A/hello.txt]}}\n  {1}: {{Assets: null}}",
                      BundleFileName("words"), BundleFileName("empty")));
    ASSERT_FALSE(editor->UseManifest(nullptr, host));
    TakeExceptions();
    // The bundle name is matched without regard to case, but the file name is not: "hello" is
    // found and "Hello" is not. A bundle whose asset list is null is treated like one without that
    // file.
    EXPECT_EQ(editor->GetLocalAsset("Words", "hello"), "A/hello.txt");
    for (const char* bundle : {"words", "empty", "unknown"}) EXPECT_FALSE(editor->GetLocalAsset(bundle, "Hello"));

    std::vector<bool> results;
    // Finding a path is not enough to load it outside the editor. Both callbacks still have to
    // run, with an empty handle and with an error, so that a waiting caller is not left hanging.
    editor->LoadAsync<TextAsset>("words", "hello", [&](Handle<TextAsset> got) { results.push_back(!!got); }, true);
    editor->LoadSceneAsync("Nowhere", [&](const std::optional<Error>& error) { results.push_back(!error); }, {});
    Step(3);
    EXPECT_THAT(results, testing::ElementsAre(false, false));
    EXPECT_TRUE(ConsoleHas("[AssetDatabaseLoader.Load<T>] this loader should run in Editor mode."));
}

}  // namespace
}  // namespace lumbra
