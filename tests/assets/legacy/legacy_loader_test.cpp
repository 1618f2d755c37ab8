#include <gmock/gmock.h>

#include "assets/legacy/preload.h"
#include "assets/packages/md5_naming.h"
#include "assets/text_tables/language_manager.h"
#include "base/crypto/digest.h"
#include "engine/assets/text_asset.h"
#include "framework/log/rd.h"
#include "framework/util/util.h"
#include "support/assets/packed_assets_test.h"

namespace lumbra::Framework::StaleAsset {
namespace {

using engine::BundleWriter;
using engine::Sprite;
using testing::ElementsAre;
using testing::HasSubstr;
using Wrapper = AssetLoaderWrapper;

/// "icons" and "badges" hold sprites whose texture is in "atlas".
class LegacyLoader : public support::FrameworkTest {
protected:
    LegacyLoader() {
        Save(BundleWriter("atlas").AddTexture("sheet", support::SolidPng()));
        Save(BundleWriter("icons")
                 .DependOn("atlas")
                 .AddSprite("1", "sheet")
                 .AddSprite("01", "sheet")
                 .AddSprite("x", "sheet"));
        Save(BundleWriter("badges").DependOn("atlas").AddSprite("2", "sheet").AddScene("Hall.scene", "[]"));
        Save(BundleWriter(Util::GetManifestFileName()).AddIndex({{"icons", {"atlas"}}, {"badges", {"atlas"}}}));
        AssetLoader::SetAssetConfiguration(
            {.assetEnv = RuntimeConfiguration::AssetEnv::AssetBundle, .searchPath = data.Path(), .assetLength = 3});
        AssetLoader::LoadInfo();
    }

    void Save(const BundleWriter& bundle) {
        bundle.Save(builtin / Util::GetPlatformName() + "/" + bundle.Content().name, "pad");
    }

    static Handle<Sprite> Load(const std::string& bundle, const std::string& name, bool autoRelease = false) {
        return AssetLoader::LoadAsset(base::TypeOf<Sprite>(), bundle, name, autoRelease).As<Sprite>();
    }

    /// Asks for a sprite, whose name the callback notes before it runs `then`.
    void Request(const std::string& bundle, const std::string& name, Callback<void()> then = {}) {
        Wrapper::LoadAssetAsync<Sprite>(bundle, name, true, false, [this, then](Handle<Sprite> sprite) {
            answers.push_back(sprite->Name());
            then();
        });
    }

    static void Finish() {
        AssetLoader::Initialize();
        RunUntil([] { return !AssetLoader::isWorking(); });
    }

    std::vector<std::string> answers;
};

TEST_F(LegacyLoader, BundlesStayOpenForAsLongAsTheyAreCounted) {
    EXPECT_TRUE(Load("icons", "x", true)->texture);
    EXPECT_TRUE(engine::Bundle::AllOpen().empty());
    EXPECT_FALSE(AssetLoader::LoadAsset(base::TypeOf<Sprite>(), "icons", "x"));

    Load("icons", "x");
    Load("icons", "x");
    Load("icons", "x", true);
    EXPECT_EQ(AssetLoader::LoadScene("badges"), "Hall.scene");
    EXPECT_EQ(AssetLoader::LoadScene("badges", 1), std::nullopt);
    EXPECT_EQ(AssetLoader::Usage(), "atlas: 3\nicons: 2\nbadges: 1\n");

    AssetLoader::UnloadN("icons", -1, false);
    EXPECT_EQ(AssetLoader::Usage(), "atlas: 1\nbadges: 1\n");
    EXPECT_EQ(engine::Bundle::AllOpen().size(), 2u);
}

TEST_F(LegacyLoader, ADownloadedFileHidesTheBuiltInOne) {
    BundleWriter("icons").AddPicture("new", support::SolidPng()).Save(data / "icons", "pad");
    EXPECT_TRUE(Load("icons", "new"));
}

TEST_F(LegacyLoader, CallbacksMayRaiseAskAndReleaseWithoutHarmingTheQueue) {
    Request("icons", "1", [] { throw base::InvalidOperationError("from a callback"); });
    Request("nowhere", "1");
    Request("", "1");
    Request("icons", "x", [this] { Request("badges", "2"); });
    Wrapper::LoadAllAssetAsyncWithParam<Sprite>("icons", true, false,
                                                [this](const Wrapper::List<Sprite>& all, const ObjectArray& param) {
                                                    answers.push_back(base::Concat(all.size(), param[0]));
                                                },
                                                {" sprites"});
    Finish();
    EXPECT_THAT(answers, testing::UnorderedElementsAre("1", "x", "3 sprites", "2"));
    EXPECT_THAT(TakeExceptions(), ElementsAre(HasSubstr("from a callback")));
    EXPECT_EQ(AssetLoader::Usage(), "nowhere: 1\n");
    EXPECT_TRUE(engine::Bundle::AllOpen().empty());
}

TEST_F(LegacyLoader, ReleasingABundleSilencesItsRequest) {
    Load("icons", "x");
    Request("icons", "1");
    EXPECT_EQ(AssetLoader::GetLoadingInfo(), "asset:1\n");
    AssetLoader::UnloadN("icons", -1, false);
    EXPECT_TRUE(AssetLoader::BundleInCaches("icons"));
    Finish();
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(AssetLoader::BundleInCaches("icons"));
}

TEST_F(LegacyLoader, ASynchronousLoadFinishesADependencyThatIsStillOpening) {
    Request("icons", "1");
    AssetLoader::Initialize();
    EXPECT_TRUE(Load("badges", "2")->texture);
    EXPECT_FALSE(Load("icons", "x"));
    Finish();
    EXPECT_THAT(answers, ElementsAre("1"));
    EXPECT_EQ(engine::Bundle::AllOpen().size(), 3u);
}

TEST_F(LegacyLoader, AfterUnloadAllNothingLoadsAndNothingStaysOpen) {
    const auto unloadAll = [this] {
        Request("badges", "2");
        AssetLoader::UnloadAll();
        Request("icons", "x");
    };
    Request("icons", "1", unloadAll);
    Request("icons", "01", unloadAll);
    Finish();
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_FALSE(Load("icons", "x"));
    EXPECT_TRUE(ConsoleHas("without a manifest"));

    AssetLoader::LoadInfo();
    Request("icons", "x");
    RunUntil([] { return AssetLoader::AsyncOperation("icons").has_value(); });
    AssetLoader::UnloadAll();
    Settle();
    EXPECT_TRUE(engine::Bundle::AllOpen().empty());
}

TEST_F(LegacyLoader, EditorModeGoesThroughTheDelegates) {
    AssetLoader::SetAssetConfiguration({});
    EXPECT_FALSE(Wrapper::Prepare("icons"));
    AssetLoader::assetConfiguration().loadAssetImpl = [](const std::string& bundle, const std::string& name,
                                                         const base::TypeInfo&) {
        const auto sprite = std::make_shared<Sprite>();
        sprite->SetName(bundle + "/" + name);
        return LoadedAsset(sprite);
    };
    EXPECT_EQ(Wrapper::LoadMultiLanguageAsset<Sprite>({"ui", "hd"}, "a", false, false)->Name(), "zh_cn_ui.hd/a");
    Request("ui", "b");
    Finish();
    EXPECT_THAT(answers, ElementsAre("ui/b"));
    EXPECT_EQ(AssetLoader::Usage(), "");
}

TEST_F(LegacyLoader, StoredNamesAreHashedOnceAndShownReadably) {
    const std::string stored = base::Md5Hex("zh_cn_Ui");
    Save(BundleWriter(stored + ".hd").AddText("note", "text"));
    AssetLoader::assetConfiguration().naming = std::make_shared<Naming::Md5Naming>();
    EXPECT_EQ(Wrapper::Concat("zh_cn", "", "hd"), std::nullopt);

    AssetLoader::AddRef("old");
    AssetLoader::Dump();
    AssetLoader::AddRef("old");
    EXPECT_TRUE(Wrapper::LoadMultiLanguageAsset<engine::TextAsset>({"Ui", "hd"}, "note", true, false));
    EXPECT_EQ(AssetLoader::reverseNaming(stored), "zh_cn_Ui");
    data.Write("namemapping.txt", "no comma\r\n" + stored + ",readable\r\n");
    AssetLoader::LoadNameMapping();
    EXPECT_EQ(AssetLoader::Diff(), "<color=#ffff00ff>old: 1</color>\n<color=#ff0000ff>readable.hd: 1</color>\n");

    Advance(0.09);
    EXPECT_EQ(engine::Bundle::AllOpen().size(), 1u);
    Advance(0.03);
    EXPECT_TRUE(engine::Bundle::AllOpen().empty());
}

TEST_F(LegacyLoader, EachFamilyOfTheWrapperReadsItsOwnBundleAndReleasesIt) {
    Save(BundleWriter("zh_cn_icons").AddPicture("local", support::SolidPng()));
    const auto note = [this](const Handle<Sprite>& sprite) { answers.push_back(sprite->Name()); };
    const auto noteWith = [this](const Handle<Sprite>& sprite, const ObjectArray& param) {
        answers.push_back(base::Concat(sprite->Name(), param[0]));
    };
    note(Wrapper::LoadAsset<Sprite>("icons", "1", true, false));
    note(Wrapper::LoadSubAsset<Sprite>("icons", "01", true, false));
    note(Wrapper::LoadSubMultiLanguageAsset<Sprite>("icons", "local", true, false));
    note(AssetUtil::GetAllMultiLanStringSprite("icons").at("local"));
    Wrapper::LoadAssetAsync<Sprite>("icons", "x", true, false, noteWith, {"?"});
    Wrapper::LoadAllAssetAsync<Sprite>("badges", true, false, [&](Wrapper::List<Sprite> all) { note(all.at(0)); });
    Wrapper::LoadMultiLanguageAssetAsync<Sprite>("icons", "local", true, false, note);
    Wrapper::LoadMultiLanguageAssetAsyncWithParam<Sprite>("icons", "local", true, false, noteWith, {"!"});
    Finish();
    Advance(0.2);
    EXPECT_THAT(answers, testing::UnorderedElementsAre("1", "01", "local", "local", "x?", "2", "local", "local!"));
    EXPECT_EQ(AssetLoader::Usage(), "");

    std::string bundle = "icons";
    EXPECT_TRUE(Wrapper::Touch(bundle) && Wrapper::PrepareMultiLan(bundle));
    Wrapper::Unload(bundle, false);
    EXPECT_EQ(AssetLoader::Usage(), "zh_cn_icons: 1\n");
    Wrapper::UnloadMultiLanguageAsset(&bundle, false);
    EXPECT_EQ(bundle + AssetLoader::Usage(), "");
}

TEST_F(LegacyLoader, PreloadedSpritesLastUntilTheLastUseAndASurplusUnloadHarmsNobody) {
    Preload::LoadAllIntSprites("icons");
    Preload::LoadAllIntSprites("icons");
    Preload::UnloadIntSprites("icons");
    const auto sprite = Preload::GetSprite("icons", 1);
    EXPECT_EQ(sprite->Name(), "1");
    EXPECT_TRUE(ConsoleHas("asset.name :01"));
    Preload::UnloadIntSprites("icons");
    EXPECT_FALSE(sprite);

    Preload::LoadAllStringSprites("icons");
    Preload::UnloadIntSprites("icons");
    EXPECT_THAT(*RD::GetLog(), HasSubstr("Preload引用数据异常: icons"));
    EXPECT_TRUE(Preload::GetSprite("icons", "x"));

    EXPECT_TRUE(Preload::RemoveStringSprites("icons"));
    EXPECT_FALSE(Preload::GetSprite("icons", "x"));
    EXPECT_EQ(AssetLoader::Usage(), "atlas: 1\nicons: 1\n");
}

TEST_F(LegacyLoader, PreloadReleasesTheLanguageThatItLoaded) {
    Save(BundleWriter("zh_cn_words").AddPicture("5", support::SolidPng()));
    Preload::LoadAllMultiLanIntSprites("words");
    LanguageManager::SetCurrentLanguage(LanguageManager::Language::EN_US);
    EXPECT_TRUE(Preload::GetMultiLanSprite("words", 5));
    Preload::UnloadMultiLanIntSprites("words");
    EXPECT_TRUE(engine::Bundle::AllOpen().empty());
}

TEST(Md5Naming, GivenPairsAreTakenAsTheyStand) {
    Naming::Md5Naming naming({{"first", "stored"}, {"second", "stored"}});
    EXPECT_EQ(naming.Get("first"), "stored");
    EXPECT_EQ(naming.ResetMD5Name("stored"), "second");
    EXPECT_EQ(naming.ResetMD5Name(base::Md5Hex("never asked")), std::nullopt);
    EXPECT_EQ(naming.Get(""), std::nullopt);
}

}  // namespace
}  // namespace lumbra::Framework::StaleAsset
