/*
 * Checks how the chosen platform and build type steer the launcher: which events a channel raises,
 * where the account service and the analytics are reached, and what a local login shows. The
 * fixtures work on a real scene and a test server and judge by events, console text and request
 * bodies. The text cipher is tested at the end against a stored result.
 */
#include <gmock/gmock.h>

#include "account/lumbra_sdk_architecture.h"
#include "base/files/files.h"
#include "base/json.h"
#include "channels/aes_helper.h"
#include "channels/analytics/td_submit_common.h"
#include "channels/distribute_platform.h"
#include "channels/register_types.h"
#include "engine/data/data_file.h"
#include "engine/platform/device.h"
#include "engine/platform/preferences.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/controls/button.h"
#include "framework/log/rd.h"
#include "launcher/build_settings.h"
#include "support/assets/packed_assets_test.h"
#include "support/channels/channel_test.h"
#include "support/engine/ui_driver.h"
#include "ui/screens/ui_manager.h"

namespace lumbra {
namespace {

using base::Json;
using LumbraSDK::LumbraSDKArchitecture;

using Dispatcher = support::ChannelTest;

TEST_F(Dispatcher, MovesTheAccountServiceToTheRootOfTheRemoteSettings) {
    BuildSettings::accountService.Set("https://built-in.example/");
    CreateGame(ReleasePlatform::TapTap, BuildPublishType::Test);
    DistributePlatform::Init();
    // A repeated Init has to announce itself again, as the launcher would otherwise wait for an
    // event that doesn't come.
    DistributePlatform::Init();
    EXPECT_EQ(TakeEvents(), "10010() 10010()");
    EXPECT_EQ(LumbraSDKArchitecture::sdkRequestUrlV2, "https://built-in.example/usercenter/v2/");

    Bootstrap(R"({"sdkUrl": "https://served.example/"})");
    EXPECT_EQ(LumbraSDKArchitecture::paymentRequestUrl, "https://served.example/payment/v1/thirdPayment/");
}

TEST_F(Dispatcher, LeavesTheAccountSdkAloneOnOtherPlatforms) {
    Game& game = CreateGame(ReleasePlatform::Oskavi);
    DistributePlatform::Init();
    // The platform is changed on the live game, so the second Init runs for Steam.
    game.platform = ReleasePlatform::Steam;
    DistributePlatform::Init();
    DistributePlatform::RequestPermissions();
    EXPECT_EQ(TakeEvents(), "10010() 10010() 10009()");
    // Still empty, because neither platform set up the account SDK.
    EXPECT_EQ(LumbraSDKArchitecture::sdkRequestUrlV2, "");
}

// With 1 stored as the login state, Login announces the stored user at once, without a dialog or a
// frame step. The second field stays empty because no token is stored.
TEST_F(Dispatcher, AnnouncesTheStoredLocalUser) {
    engine::Preferences::SetInt("login.islogin", 1);
    engine::Preferences::SetText("login.uid", "7");
    LocalPlatformImpl::Login();
    LocalPlatformImpl::Logout();
    EXPECT_EQ(TakeEvents(), "10011(7, ) 10012()");
}

/// A title screen that is one button all over, and a player who is not logged in.
class LocalLogin : public support::PackedAssetsTest {
protected:
    using UIManager = Framework::UI::UIManager;

    // The order counts: the bundles are packed and installed first, then the root with the
    // UIManager is created, and only then can the title be opened from its bundle.
    LocalLogin() {
        RegisterChannelTypes();
        packer.Add(BasePath("FolderGameUI/main"))
            .AddTemplate("Title", "{Canvas: , Raycaster: , Image: , Button: , UIBase: }");
        packer.Add(BasePath("FolderGameUI/login")).AddTemplate("InputAccount", "{Canvas: , UIDialog: }");
        Install();
        engine::Instantiate(engine::ReadTemplate({"root.yaml", "{Canvas: , CanvasScaler: , UIManager: }"}));
        const auto title = UIManager::OpenInternal("main", "Title");
        title->FindComponent<engine::ui::Button>()->onClick += [this] { _clicked = true; };
        // With 2 stored, Login opens the dialog; with 1 it would announce the stored user instead.
        engine::Preferences::SetInt("login.islogin", 2);
    }

    // Steps once so that a change of screen takes effect before the click. The exchange resets the
    // flag, so each call reports its own click only.
    bool TitleTakesClicks() {
        Step();
        support::ClickAt({100, 100});
        return std::exchange(_clicked, false);
    }

private:
    bool _clicked = false;
};

TEST_F(LocalLogin, OpensTheGamesDialogOverTheCurrentScreen) {
    LocalPlatformImpl::Login();
    // The dialog is loaded over several frames, so Login returns before it is there.
    RunUntil([] { return UIManager::currentDialog() != nullptr; });
    EXPECT_EQ(UIManager::currentDialog()->name, "InputAccount");
    EXPECT_FALSE(TitleTakesClicks());
    UIManager::CloseDialog();
    EXPECT_TRUE(TitleTakesClicks());
}

TEST_F(LocalLogin, LeavesTheScreenWorkingWhenTheDialogsBundleIsGone) {
    // The bundle is removed after the installation, so the failure comes up only when the dialog
    // is loaded.
    base::DeleteFile(BuiltinFileOf(BasePath("FolderGameUI/login")));
    LocalPlatformImpl::Login();
    // No dialog will appear to wait for, so the log line marks the end of the attempt. After it
    // the title must take clicks again.
    RunUntil([] { return RD::GetLog().value_or("").find("加载失败 login/InputAccount") != std::string::npos; });
    EXPECT_TRUE(TitleTakesClicks());
}

class Analytics : public support::ChannelTest {
protected:
    Analytics() {
        // Format turns the doubled braces into single ones and fills in the two addresses. One
        // ends in a slash and the other doesn't, yet both must lead to "/events".
        engine::Settings::Apply(
            Format("hosts.analytics: {{maker: '{0}', dmm: '{1}'}}", server.Url("/maker"), server.Url("/dmm/")), "test");
        server.Serve("/maker/events", "");
        server.Serve("/dmm/events", "");
    }

    // Settles first so that the batch has gone out. At least one request must have arrived, since
    // back() is undefined on an empty list.
    Json LastBatch() {
        Settle();
        return base::ParseJson(server.Requests().back().body);
    }
};

// Each expected text is the path, the first four characters of the app and the "from" number.
// Oskavi's product build goes to another project than the Steam test build at the same host, and
// an unknown platform still sends, with 0 as its number.
TEST_F(Analytics, GoToTheProjectOfTheBuild) {
    using enum ReleasePlatform;
    const std::tuple<ReleasePlatform, BuildPublishType, const char*> builds[] = {
        {DMM, BuildPublishType::Test, "/dmm/events 3c0a 1111"},
        {Oskavi, BuildPublishType::Product, "/maker/events 9e2f 1003"},
        {Steam, BuildPublishType::Test, "/maker/events 0b6d 3010"},
        {ReleasePlatform{-1}, BuildPublishType::Test, "/maker/events 0b6d 0"}};
    Game& game = CreateGame();
    for (const auto& [platform, publishType, expected] : builds) {
        game.platform = platform;
        game.buildPublishType = publishType;
        // Called again in every round, so it must switch to the new project instead of keeping the
        // first.
        TDSubmitCommon::ThinkingAnalyticsInit();
        TDSubmitCommon::TDSubmitUserDelete(7);
        Json batch = LastBatch();
        const int from = batch["records"][0]["properties"]["from"];
        EXPECT_EQ(base::Concat(server.Paths().back(), " ", batch["app"].get<std::string>().substr(0, 4), " ", from),
                  expected);
    }
}

TEST_F(Analytics, CarryTheFactsOfTheRunAndOutliveAFailure) {
    CreateGame();
    // Awaited because the first record has to carry the app version.
    Await(Game::InitAppVersionAsync());
    TDSubmitCommon::ThinkingAnalyticsInit();
    // The first event can't be delivered and has to be kept. It then leads the next batch, ahead
    // of the battle event, which makes two records.
    server.Stop();
    TDSubmitCommon::FirstDownload(3);
    Settle();
    server.Start();
    // Sets the account that the battle record carries, and adds no record of its own to the batch.
    TDSubmitCommon::TrackAppStart("uid", "game-id");
    TDSubmitCommon::TimeEventStart("battle");
    Advance(2);
    TDSubmitCommon::TDTrack("battle", {});

    Json records = LastBatch()["records"];
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["name"], "newPlayer_download");
    // Compares the whole object, so an additional property fails the test too.
    EXPECT_EQ(records[0]["properties"], (Json{{"#device_id", engine::Device::UniqueId()},
                                              {"#os", engine::Device::Model()},
                                              {"#os_version", engine::Device::OperatingSystem()},
                                              {"#app_version", kAppVersion},
                                              {"from", 1000},
                                              {"stage", 3}}));
    EXPECT_EQ(records[1]["account"], "game-id");
    EXPECT_NEAR(records[1]["properties"]["#duration"].get<double>(), 2, 0.001);
}

// A dev build writes the event to the console and sends no request.
TEST_F(Analytics, AreNotSentByADevBuild) {
    CreateGame(ReleasePlatform::Lumbra, BuildPublishType::Dev);
    TDSubmitCommon::ThinkingAnalyticsInit();
    TDSubmitCommon::FirstDownload(3);
    TDSubmitCommon::TDUserSet({{"level", 1}}, 0);
    Settle();
    EXPECT_EQ(server.RequestCount(), 0);
    EXPECT_TRUE(ConsoleHas("newPlayer_download 3"));
    EXPECT_FALSE(ConsoleHas("Track "));
}

using TextCipher = support::EngineTest;

// With the same password, salt and key the result must not vary, or text stored by an earlier run
// could no longer be read.
TEST_F(TextCipher, GivesTheSameTextInEveryRunAndNothingOnAnError) {
    engine::Settings::Apply("textCipher: {password: 0123456789abcdef, salt: saltsalt, key: AAECAwQFBgcICQoLDA0ODw==}",
                            "test");
    const char* stored = "ug0f6bgv4+SfQFHsIxzaHQ==";
    EXPECT_EQ(AesHelper::Encrypt("存档"), stored);
    EXPECT_EQ(AesHelper::Decrypt(stored), "存档");
    EXPECT_EQ(AesHelper::Decrypt("not Base64!"), std::nullopt);
    // This is valid Base64, but its three bytes don't fill a 16-byte AES block. Both failures give
    // nothing and report one exception each.
    EXPECT_EQ(AesHelper::Decrypt("AAAA"), std::nullopt);
    EXPECT_EQ(TakeExceptions().size(), 2u);
}

}  // namespace
}  // namespace lumbra
