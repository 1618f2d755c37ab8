#include <gmock/gmock.h>

#include "assets/localization/localization.h"
#include "engine/net/http_client.h"
#include "engine/platform/settings.h"
#include "framework/log/rd.h"
#include "framework/reports/collect.h"
#include "framework/reuse/singleton.h"
#include "framework/timing/process.h"
#include "launcher/log_manager.h"
#include "launcher/singleton_manager.h"
#include "launcher/texts/background_text_debugger.h"
#include "launcher/texts/background_text_manager.h"
#include "launcher/texts/download_language.h"
#include "support/launcher/launcher_test.h"

namespace lumbra {
namespace {

using EasyLocalization::Language;
using EasyLocalization::Localization;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;

class GameTest : public support::LauncherTest {
protected:
    void Open(const std::string& scene, const std::string& yaml = "[]",
              engine::LoadMode mode = engine::LoadMode::Single) {
        builtin.Write("scenes/" + scene + ".yaml", yaml);
        Await(engine::Scenes::LoadAsync(scene, mode));
    }

    void AddText(const std::string& name, const std::string& english, const std::string& japanese) {
        builtin.Write(
            "resources/texts/" + name + ".asset.yaml",
            Format("type: LocalizedText\nm_LocaleItems:\n- {{m_Language2: [English, en, false], m_Value: {0} }}\n"
                   "- {{m_Language2: [Japanese, ja, false], m_Value: {1} }}",
                   english, japanese));
    }
};

TEST_F(GameTest, IsMadeFromSceneDataAndTheBuildSettings) {
    engine::Settings::Apply("release: {platform: TapTap, publishType: Test}", "test");
    builtin.Write("resources/Runtime.asset.yaml",
                  "type: RuntimeConfiguration\nstrings: [{key: LocalAssetsPath, val: here}]");
    AddText("Retry", "Again", "再試行");
    AddText("UpdateBG01", "One", "一");
    Open("Splash", R"(
- name: Game
  Game:
    packageLanguage: [Japanese, ja, false]
    _runtimeConfiguration: Runtime
    _assetConfiguration: {searchPath: packages}
    downloadText: [null, texts/Retry]
    backgroundText: [texts/UpdateBG01, null]
)");

    EXPECT_EQ(Game::instance->buildPublishType, BuildPublishType::Test);
    EXPECT_TRUE(Game::isLumbra());
    EXPECT_FALSE(engine::net::HttpClient::IsCachingEnabled());
    EXPECT_EQ(Game::LocalAssetsPath(), "here");
    EXPECT_EQ(Game::assetConfiguration().searchPath, "packages");
    EXPECT_EQ(Game::CurrentScene(), "Splash");
    EXPECT_TRUE(ConsoleHas("BackgroundText[1] 未填写"));

    EXPECT_EQ(DownloadLanguage::GetLanguageDes("Retry"), "再試行");
    EXPECT_EQ(DownloadLanguage::GetLanguageDes("Missing"), "Missing");
    Localization::Instance().SetCurrentLanguage(Language::Korean());
    EXPECT_EQ(BackgroundTextManager::GetBackgroundText("UpdateBG01"), "One");
    EXPECT_EQ(BackgroundTextManager::GetBackgroundText("Missing"), "");
}

TEST_F(GameTest, ABareOneIsCreatedWholeAndASecondGivesWay) {
    Open("Splash", "[{name: Game, Game: {platform: DMM}}]");
    const auto first = Game::instance;
    EXPECT_THAT(*Game::LocalAssetsPath(), HasSubstr("/Assets/AssetBundles"));
    EXPECT_TRUE(ConsoleHas("BackgroundText 数组为空"));
    Game::SetHotfixDllInit(true);

    Open("Splash", "[{name: Game, Game: {platform: Lumbra}}]");
    Step();
    EXPECT_THAT(engine::Scenes::FindComponents<Game>(), ElementsAre(first));
    EXPECT_TRUE(Game::HotfixDllInit());
    EXPECT_FALSE(Game::isLumbra());
    EXPECT_EQ(LogCount("Game_Initialize"), 2);
}

TEST_F(GameTest, TransitionDataLastsUntilItsSceneIsUnloaded) {
    Game& game = CreateGame();
    EXPECT_EQ(game.GetBootstrapStatusSummary(),
              "Bootstrap Status:\n- Instance Ready: True\n- Remote Config: False\n- Asset Version: Not Set\n"
              "- Bootstrap Completed: False\n- Current Scene: \n- Previous Scene: ");
    Open("Download");
    game.SetSceneTransitionData("k", "text");
    EXPECT_EQ(game.GetSceneTransitionData<std::string>("k"), "");

    Open("Ready", "[]", engine::LoadMode::Additive);
    EXPECT_EQ(Game::PreviousScene(), "Download");
    EXPECT_EQ(game.GetSceneTransitionData<std::string>("k"), "text");
    EXPECT_EQ(game.GetSceneTransitionData("k", 5), 5);

    game.SetSceneTransitionData("k", 1);
    Open("UI");
    EXPECT_EQ(game.GetSceneTransitionData("k", 5), 5);
}

TEST_F(GameTest, OnlyGoingOfflineLeavesTheGame) {
    Game::SetIsEnteredGame(true);
    Game::SetIsOnline(true);
    EXPECT_TRUE(Game::isEnteredGame());
    Game::SetIsOnline(false);
    EXPECT_FALSE(Game::isEnteredGame());
}

TEST_F(GameTest, TheDebuggerCutsLongCaptionsBetweenCharacters) {
    std::string fifty;
    for (int i = 0; i < 50; ++i) fifty += "字";
    AddText("UpdateBG01", fifty + "more", "");
    AddText("UpdateBG02", fifty, "");
    Open("Splash",
         "[{name: G, Game: {backgroundText: [texts/UpdateBG01, texts/UpdateBG02, null]}, BackgroundTextDebugger: {}}]");
    Step(2);
    const auto debugger = engine::Scenes::FindComponent<BackgroundTextDebugger>();
    debugger->ValidateGameConfiguration();

    EXPECT_THAT(debugger->backgroundTextKeys, ElementsAre("UpdateBG01", "UpdateBG02"));
    EXPECT_TRUE(ConsoleHas("[0] UpdateBG01: " + fifty + "..."));
    EXPECT_TRUE(ConsoleHas("[1] UpdateBG02: " + fifty));
    EXPECT_FALSE(ConsoleHas("[1] UpdateBG02: " + fifty + "..."));
    EXPECT_TRUE(ConsoleHas("✅ Element 1: UpdateBG02") && ConsoleHas("Element 2 为 null"));
}

TEST_F(GameTest, TheDiaryHasAHeaderWithoutTimesAndIsReportedWithTheBusyState) {
    Await(Game::InitAppVersionAsync());
    LogManager::RLogBaseInfo();
    LogManager::LogFormat("failure {0}", 7);
    EXPECT_THAT(*RD::GetLog(),
                HasSubstr("\n\n\n\n【游戏信息】\n——————————\n游戏版本：and1.0.2000\n语言：zh_cn\n\n\n\n【日志】\n"));
    EXPECT_THAT(*RD::GetLog(), ContainsRegex("[0-9]:[0-9][^\n]*failure 7"));

    Framework::Data::Collect::Init(server.Url("/collect"), "");
    services->FindComponent<Process>()->debug = true;
    Process::Processing(1001);
    LogManager::Report("the_title", "the_description");
    Settle();

    EXPECT_THAT(*RD::GetLog(), HasSubstr("\n1001\n——————————\n"));
    EXPECT_TRUE(RD::logTime);
    ASSERT_EQ(server.RequestCount(), 1);
    EXPECT_THAT(server.Requests()[0].body, HasSubstr("1001"));
    EXPECT_THAT(server.Requests()[0].body, testing::Not(HasSubstr("the_title")));
}

std::vector<int> resets;

template <int kId>
struct Counter : IResetable {
    void Reset() override {
        resets.push_back(kId);
        if constexpr (kId == 2) Singleton<Counter<3>>::Instance();
    }
};

TEST(SingletonManager, ResetsAllThatWereMadeSinceItsFirstStart) {
    Singleton<Counter<0>>::Instance();
    SingletonManager::Initialize();
    Singleton<Counter<1>>::Instance();
    SingletonManager::Initialize();
    Singleton<Counter<2>>::Instance();
    SingletonManager::Reset();
    EXPECT_THAT(resets, ElementsAre(1, 2, 3));
}

}  // namespace
}  // namespace lumbra
