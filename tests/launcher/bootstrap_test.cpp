#include <gmock/gmock.h>

#include "assets/loading/asset_wapper_loader.h"
#include "assets/loading/bundle_packer.h"
#include "base/exception.h"
#include "base/files/files.h"
#include "base/text/strings.h"
#include "engine/assets/text_asset.h"
#include "launcher/bootstrap/async_flow_test.h"
#include "launcher/download_controller.h"
#include "support/launcher/launcher_test.h"

namespace lumbra {
namespace {

using testing::ElementsAre;

constexpr const char* kSettings = R"({"resv": 1203, "cdn": ["a", "b"]})";

using BootstrapTest = support::LauncherTest;

TEST_F(BootstrapTest, AnnouncesEachStageAndConfiguresTheFacade) {
    std::vector<std::string> stages;
    const auto note = [&](const char* stage) {
        return [&stages, stage] {
            stages.push_back(Format("{0} {1} {2}", stage, AssetWapperLoader::GetDownloadConfig().IsValid(),
                                    Game::IsBootstrapCompleted()));
        };
    };
    Game::OnGameInstanceReady += note("instance");
    Game::OnRemoteConfigReady += note("settings");
    Game::OnAssetLoaderReady += note("loader");
    Game::OnBootstrapCompleted += note("done");
    CreateGame();
    EXPECT_TRUE(stages.empty());
    Bootstrap(kSettings);
    Settle();

    EXPECT_THAT(stages,
                ElementsAre("instance False False", "settings False False", "loader True False", "done True True"));
    const auto& config = AssetWapperLoader::GetDownloadConfig();
    EXPECT_THAT(config.downloadUrls, ElementsAre("a", "b"));
    EXPECT_EQ(config.currentVersion + " " + config.appVersion, "1203 1.0.2000");
    EXPECT_EQ(AssetWapperLoader::GetBundleLoader(), nullptr) << "the download scene is not open";
}

TEST_F(BootstrapTest, CallersWhoJoinARunGetItsOwnResult) {
    Game& game = CreateGame();
    ServeSettings(kSettings);
    for (const bool succeeds : {true, false}) {
        if (!succeeds) server.Answer("/line*", {.status = 500});
        server.ClearRecords();
        const auto first = engine::Spawn(game.ExecuteSplashSceneBootstrapAsync());
        const auto second = engine::Spawn(game.ExecuteSplashSceneBootstrapAsync());
        Await(Game::WaitForBootstrapCompletion());

        EXPECT_EQ(Game::IsBootstrapCompleted(), succeeds);
        EXPECT_EQ(Await(first), succeeds);
        EXPECT_EQ(Await(second), succeeds);
        EXPECT_EQ(server.RequestCount(), 1);
    }
}

TEST_F(BootstrapTest, WaitingStartsARunOnlyWhenNoneHasCompleted) {
    ServeSettings(kSettings);
    const auto early = engine::Spawn(Game::WaitForBootstrapCompletion());
    Step(3);
    CreateGame();
    Await(early);
    Await(Game::WaitForBootstrapCompletion());
    EXPECT_TRUE(Game::IsBootstrapCompleted());
    EXPECT_EQ(server.RequestCount(), 1);
}

TEST_F(BootstrapTest, ARunOutlivesTheRoutineThatStartedIt) {
    CreateGame();
    ServeSettings(kSettings);
    engine::StartDetached(Game::WaitForBootstrapCompletion()).Stop();
    RunUntil([] { return Game::IsBootstrapCompleted(); });
}

TEST_F(BootstrapTest, ASubscribersErrorFailsTheRun) {
    Game::OnBootstrapCompleted += []() { throw base::Exception("no"); };
    ServeSettings(kSettings);
    EXPECT_FALSE(Await(CreateGame().ExecuteSplashSceneBootstrapAsync()));
    EXPECT_FALSE(Game::IsBootstrapCompleted() || Game::IsBootstrapInProgress());
    EXPECT_TRUE(ConsoleHas("Splash scene bootstrap failed: no"));
}

TEST_F(BootstrapTest, TheVersionFileIsTakenAsItIs) {
    const auto read = [] {
        Await(Game::InitAppVersionAsync());
        return Game::version();
    };
    base::DeleteFile(builtin / "version");
    EXPECT_EQ(read(), "1.0.1000");
    builtin.Write("version", "2");
    EXPECT_EQ(read(), "2");
    data.Write("version", "3\n");
    EXPECT_EQ(read(), "3\n");
}

TEST_F(BootstrapTest, TheLoaderStepNeedsSettingsButNoMirrors) {
    CreateGame();
    EXPECT_FALSE(Await(Game::InitializeAssetWapperLoaderConfigAsync()));
    EXPECT_FALSE(ConsoleHas("updated successfully"));

    ServeSettings(R"({"cdn": []})");
    Game::InitializeAssetWapperLoaderConfig();
    RunUntil([] { return Game::remoteConfiguration() != nullptr; });
    EXPECT_TRUE(Await(Game::InitializeAssetWapperLoaderConfigAsync()));
    EXPECT_FALSE(AssetWapperLoader::GetDownloadConfig().IsValid());
}

TEST_F(BootstrapTest, TheTestComponentRunsBothStepsWithoutTheFlags) {
    CreateGame();
    Await(AsyncFlowTest::TestAsyncFlow());
    EXPECT_TRUE(ConsoleHas("❌ GetRemoteConfigurationAsync failed!"));
    EXPECT_FALSE(ConsoleHas("[AsyncFlowTest] Step 2"));

    ServeSettings(kSettings);
    engine::SceneObject::Create()->AddComponent<AsyncFlowTest>();
    RunUntil([&] { return ConsoleHas("Async flow test completed successfully!"); });
    EXPECT_TRUE(ConsoleHas("Config cache is valid - URLs: 2, Version: 1203"));
    EXPECT_TRUE(ConsoleHas("BundleLoader is not initialized"));
    EXPECT_FALSE(Game::IsBootstrapCompleted());
}

class RecordingController : public engine::Component, public IDownloadController {
public:
    void InitializeAssetsUpdator(const std::string& patchVersion, const std::vector<std::string>& urls) override {
        binding = patchVersion + " " + base::Join(urls, ",");
    }

    std::string binding;
};

/// With the download scene open.
class LoaderSetupTest : public support::LauncherTest {
protected:
    /// What the controller is bound to by a bootstrap with those settings.
    std::string BindingAfter(const std::string& settings) {
        const auto controller = engine::SceneObject::Create()->AddComponent<RecordingController>();
        const auto completions = [&] { return base::Split(ConsoleText(), "🎉 Async component").size(); };
        const size_t before = completions();
        Bootstrap(settings);
        RunUntil([&] { return completions() > before; });
        std::string binding = controller->binding;
        engine::DestroyImmediate(controller);
        return binding;
    }
};

TEST_F(LoaderSetupTest, AFreshInstallGetsALoaderWithTheBuiltInAssetPaths) {
    BundlePacker packer;
    packer.Add("Assets/Texts").AddText("hello", "hi");
    packer.Write(builtin / "bundles");
    EXPECT_EQ(BindingAfter(kSettings), "1203 a,b");

    const auto [text, error, bundle] = AssetWapperLoader::DirectorLoadAsset<engine::TextAsset>("Assets/Texts", "hello");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), "hi");
    EXPECT_TRUE(ConsoleHas("Reflection manifest parsed successfully"));
}

TEST_F(LoaderSetupTest, TheControllerIsBoundEvenWithoutAManifest) {
    runtimeConfiguration->debugable = true;
    runtimeConfiguration->urls = {"debug"};
    EXPECT_EQ(BindingAfter(kSettings), "1203 debug");
    EXPECT_THAT(AssetWapperLoader::GetDownloadConfig().downloadUrls, ElementsAre("a", "b"));
    EXPECT_TRUE(ConsoleHas("Manifest load failed: [BundleManifest.Load] AssetBundle.LoadFromFile failed!"));
    EXPECT_FALSE(ConsoleHas("Successfully initialized AssetWapperLoader"));
    EXPECT_EQ(AssetWapperLoader::GetBundleLoader(), nullptr);
}

TEST_F(LoaderSetupTest, TheControllerIsLeftAloneWhenThereIsNothingToUpdate) {
    for (const char* settings :
         {R"({"resv": 1})", R"({"cdn": ["a"]})", R"({"resv": 1, "cdn": ["a"], "updateEnabled": false})"}) {
        EXPECT_EQ(BindingAfter(settings), "") << settings;
    }
    runtimeConfiguration->assetEnv = Game::RuntimeConfiguration::AssetEnv::Editor;
    EXPECT_EQ(BindingAfter(kSettings), "");
}

}  // namespace
}  // namespace lumbra
