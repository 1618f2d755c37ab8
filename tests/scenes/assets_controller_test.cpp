#include "scenes/download/assets_controller.h"

#include <algorithm>

#include <gmock/gmock.h>

#include "assets/localization/localized_assets.h"
#include "base/crypto/encoding.h"
#include "base/crypto/signature.h"
#include "base/files/files.h"
#include "engine/application.h"
#include "engine/platform/modules.h"
#include "engine/platform/preferences.h"
#include "framework/events/event_center.h"
#include "framework/files/unix_path.h"
#include "launcher/build_settings.h"
#include "launcher/modules/module_file.h"
#include "launcher/scenes/dont_destroy.h"
#include "launcher/tables/download_event_definition.h"
#include "launcher/tables/global_info.h"
#include "launcher/texts/background_text_manager.h"
#include "launcher/texts/download_language.h"
#include "patch/high_speed_background_downloader.h"
#include "scenes/download/app_version_gate.h"
#include "support/assets/packed_assets_test.h"
#include "support/patch/patch_mirror.h"
#include "support/scenes/scenes_test.h"

namespace lumbra {
namespace {

using engine::ui::RectangleTransform;

Handle<EasyLocalization::LocalizedText> Localized(const std::string& text) {
    const auto asset = std::make_shared<EasyLocalization::LocalizedText>();
    asset->SetLocaleItems({{EasyLocalization::Language::English(), text}});
    return asset;
}

/// "Download" with a real downloader and a mirror. "Ready" is built in unless a test says otherwise.
class DownloadScene : public support::ScenesTest {
protected:
    DownloadScene() {
        WriteMetadata();
        PackReady(builtin / "bundles", "BuiltIn");
        DownloadLanguage::AddLanugageData("UpdateDesc", Localized(R"(Fetch\n{0})"));
        DownloadLanguage::AddLanugageData("UpdatingKb", Localized("{0} KB/s"));
        DownloadLanguage::AddLanugageData("UpdatingMb", Localized("{0} MB/s"));
    }

    static void PackReady(const std::string& folder, const std::string& root) {
        BundlePacker packer;
        packer.Add("Ready").AddScene("Ready.scene", "- name: " + root);
        packer.Write(folder);
    }

    /// `changes` are further members of the settings, which replace those of the same name.
    void Configure(const std::string& changes = "") {
        Bootstrap(base::Concat(R"({"appver": ")", kAppVersion, R"(", "resv": 1, "cdn": [")", dead.Url(), R"(", ")",
                               mirror.Base(), "\"]", changes.empty() ? "" : ",", changes, "}"));
    }

    /// `fields` replace the controller's.
    void OpenDownload(const std::string& fields = "") const {
        Open("Download", kUpdateDialog + R"(
- name: Content
  Canvas:
  Raycaster:
  children:
    - {name: Background, RawImage: , Button: }
    - {name: Caption, Text: {raycastTarget: false}}
    - name: Panel
      RectangleTransform: {anchoredPosition: [0, -300]}
      children:
        - {name: Bar, RectangleTransform: {sizeDelta: [1000, 20]}, Image: }
        - {name: Label, Text: }
        - {name: Percent, Text: }
        - {name: Size, Text: }
  AssetsController:
    <<: {bgRawImage: Background, fullScreenButton: Background, backgroundLabelText: Caption, progressPanelObj: Panel,
         progressImage: Bar, progressLabelText: Label, percentText: Percent, sizeText: Size}
    )" + fields);
    }

    /// Runs until the scene needs an answer or has gone, and gives the dialog or the new scene's name.
    static std::string Outcome() {
        RunUntil([] { return ActiveScene() != "Download" || !ShownDialog().empty(); });
        return ActiveScene() == "Download" ? ShownDialog() : ActiveScene();
    }

    std::string Start() const {
        OpenDownload();
        return Outcome();
    }

    static std::string Confirm() {
        Press("Confirm");
        return Outcome();
    }

    static AssetsController& Controller() { return Find<AssetsController>("Content"); }
    static float BarWidth() { return Find<RectangleTransform>("Bar").SizeDelta().x; }

    support::PatchMirror mirror{UnixPath::GetPlatform()};
    support::RefusingPort dead;
};

// ---- The patch update

TEST_F(DownloadScene, InstallsThePatchAfterConsentAndOpensItsReadyScene) {
    const support::TempFolder packed;
    PackReady(packed.Path(), "Patched");
    mirror.Publish(1, packed.Contents());
    Configure();

    EXPECT_THAT(Start(), testing::MatchesRegex("Fetch\n[0-9.]+K?B / Confirm"));
    Advance(1);
    EXPECT_EQ(mirror.server.RequestCount(), 1) << "only the manifest before the consent";
    EXPECT_FALSE(Object("Panel").IsActive());

    EXPECT_EQ(Confirm(), "Ready");
    EXPECT_TRUE(engine::Scenes::FindObject("Patched"));
    EXPECT_TRUE(Game::HotfixDllInit());
    for (const auto& [name, bytes] : packed.Contents()) EXPECT_EQ(data.Read("bundles/" + name), bytes) << name;
    EXPECT_TRUE(ConsoleHas("newPlayer_download 10"));

    mirror.server.ClearRecords();
    EXPECT_EQ(Start(), "Ready");
    EXPECT_EQ(mirror.server.RequestCount(), 0);
    Advance(9);  // The timers of both controllers have gone with them.
}

TEST_F(DownloadScene, ShowsSizesAndSpeedWhileItRuns) {
    mirror.Publish(1, {{"fast", std::string(1024, 'f')}, {"slow", std::string(3072, 's')}});
    mirror.server.Tamper(
        [](const auto& request, support::Reply& reply) { reply.stall = request.path.ends_with("slow"); });
    Configure();
    EXPECT_EQ(Start(), "Fetch\n4.00KB / Confirm");

    Press("Confirm");
    RunUntil([] { return TextOf("Percent") == "25%"; });
    EXPECT_TRUE(Object("Panel").IsActive());
    EXPECT_EQ(BarWidth(), 250);
    EXPECT_EQ(TextOf("Size"), "1.00KB/4.00KB");
    EXPECT_THAT(TextOf("Label"), testing::EndsWith("B/s"));

    EventCenter::Dispatch(DownloadEventDefinition::UpdatorProgress, IntArray{1, 1});
    EXPECT_FALSE(ConsoleHas("[GotoLogin]")) << "another installer cannot end a running update";
    mirror.server.Release();
    RunUntil([] { return TextOf("Label") == "AssetsCheck"; });
    EXPECT_EQ(BarWidth(), 1000);
}

TEST_F(DownloadScene, RetriesEveryFailureAndAsksAboutTheSizeOnce) {
    mirror.Publish(1, {{"a", "one"}, {"b", "two"}});
    Configure();
    mirror.server.Stop();
    EXPECT_EQ(Start(), "NetworkError / Retry");
    EXPECT_FALSE(ConsoleHas("[GotoLogin]"));

    mirror.server.Start();
    EXPECT_EQ(Confirm(), "Fetch\n6B / Confirm");

    mirror.server.Tamper([](const auto& request, support::Reply& reply) {
        if (request.path.ends_with("/b")) reply.status = 500;
    });
    EXPECT_EQ(Confirm(), "NetworkError / Retry");

    mirror.server.Tamper(nullptr);
    EXPECT_EQ(Confirm(), "Ready");
    EXPECT_EQ(data.Read("bundles/b"), "two");
    EXPECT_EQ(ConsoleCount("Starting scene transition logic"), 1);
}

TEST_F(DownloadScene, InstallsAPatchOfEmptyFiles) {
    mirror.Publish(1, {{"empty", ""}});
    Configure();
    EXPECT_EQ(Start(), "Fetch\n0B / Confirm");
    EXPECT_EQ(Confirm(), "Ready");
    EXPECT_TRUE(base::FileExists(data / "bundles/empty"));
}

TEST_F(DownloadScene, ABadPatchVersionLeavesADialogToQuitBy) {
    Configure();
    Game::SetAssetVersion("12a");
    EXPECT_EQ(Start(), "UpdateFailed / Retry");
    EXPECT_EQ(Confirm(), "UpdateFailed / Retry");
    EXPECT_EQ(mirror.server.RequestCount(), 0);

    Press("Close");
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(DownloadScene, AnErrorAtTheEndOfARunHandsOverOnlyOnce) {
    mirror.Publish(1, {{"a", "one"}});
    Configure();
    OpenDownload("progressLabelText: null");
    Outcome();

    // The missing label fails both the last report and the hand-over.
    EXPECT_EQ(Confirm(), "UpdateFailed / Retry");
    EXPECT_EQ(ConsoleCount("Error in completion callback"), 2);
    EXPECT_EQ(ConsoleCount("Starting scene transition logic"), 1);
    TakeExceptions();
}

TEST_F(DownloadScene, PanelTruncatesPercentagesAndSpeeds) {
    GlobalInfo::IsReadyToUpdate = false;
    Configure();
    OpenDownload();
    ProgressPanel panel(Controller());
    const std::pair<float, std::string> speeds[] = {{500, "1 KB/s"},       {1048575, "1023 KB/s"}, {1048576, "1 MB/s"},
                                                    {1572864, "1.5 MB/s"}, {-1, "1 KB/s"},         {NAN, "1 KB/s"}};
    for (const auto& [speed, label] : speeds) {
        panel.ShowSpeed(speed);
        EXPECT_EQ(TextOf("Label"), label) << speed;
    }
    // The same speed is shown again in a text that changed, or over another label.
    DownloadLanguage::AddLanugageData("UpdatingKb", Localized("{0} KiB/s"));
    panel.ShowSpeed(NAN);
    EXPECT_EQ(TextOf("Label"), "1 KiB/s");
    panel.SetLabel("AssetsCheck");
    panel.ShowSpeed(NAN);
    EXPECT_EQ(TextOf("Label"), "1 KiB/s");

    EventCenter::Dispatch(DownloadEventDefinition::UpdatorProgress, IntArray{29, 100});
    EXPECT_EQ(TextOf("Percent"), "29%");
    EventCenter::Dispatch(DownloadEventDefinition::UpdatorProgress, IntArray{5, 2});
    EXPECT_EQ(BarWidth(), 1000);
}

// ---- The version gate

TEST_F(DownloadScene, SendsAnyOtherAppVersionToItsDownloadPage) {
    AppVersionGate::officialPage.Set("https://official.example/");
    AppVersionGate::oskaviPage.Set("https://oskavi.example/");
    AppVersionGate::qooAppPage.Set("https://qoo.example/");
    AppVersionGate::dmmPage.Set("https://dmm.example/");
    AppVersionGate::googlePlayPage.Set("https://play.example/");
    using enum ReleasePlatform;
    const std::tuple<ReleasePlatform, std::string, std::string> cases[] = {
        {DMM, R"("appver": "2.0.0", "appuri": "https://named.example/")", "https://named.example/"},
        {Oskavi, R"("appver": "0.9.0")", "https://oskavi.example/"},
        {QooApp, R"("appver": "")", "https://qoo.example/"},
        {DMM, R"("appver": null)", "https://dmm.example/"},
        {U8Combain, R"("appver": "2.0.0")", "https://play.example/"},
        {Steam, R"("appver": "2.0.0")", "https://official.example/?from=1&class=Game.version&"},
    };
    Game& game = CreateGame(Steam);
    for (const auto& [platform, settings, page] : cases) {
        game.platform = platform;
        Configure(settings);
        EXPECT_EQ(Start(), "UpdateAppDesc / Download") << settings;
        Press("Confirm");
        EXPECT_THAT(std::exchange(openedUrls, {}), testing::ElementsAre(page));
    }
    EXPECT_EQ(mirror.server.RequestCount(), 0);
}

TEST_F(DownloadScene, ADevBuildSkipsTheGateAndUsesItsOwnMirrors) {
    mirror.Publish(1, {{"a", "one"}});
    runtimeConfiguration->urls = {mirror.Base()};
    Configure(R"("appver": "2.0.0", "cdn": [])");
    Game::instance->buildPublishType = BuildPublishType::Dev;
    EXPECT_EQ(Start(), "Fetch\n3B / Confirm");
}

TEST_F(DownloadScene, HandsOverWithoutAnUpdateWhenNoneIsConfigured) {
    for (const char* settings : {R"("updateEnabled": false)", R"("cdn": [])"}) {
        Configure(settings);
        EXPECT_EQ(Start(), "Ready") << settings;
    }
    Configure();
    Game::SetAssetVersion("");
    EXPECT_EQ(Start(), "Ready");

    Configure(R"("appver": "2.0.0")");
    runtimeConfiguration->assetEnv = Framework::RuntimeConfiguration::AssetEnv::Editor;
    OpenDownload("progressPanelObj: null");
    EXPECT_EQ(Outcome(), "Ready");
    EXPECT_EQ(mirror.server.RequestCount(), 0);
}

TEST_F(DownloadScene, WithoutAnUpdateOrAReadySceneItOffersToFetchTheSettingsAgain) {
    base::DeleteFolder(builtin / "bundles");
    const auto settingsFetches = [&] {
        return std::ranges::count_if(server.Paths(), [](const std::string& path) { return path.starts_with("/line"); });
    };
    const std::string noMirror = base::Concat(R"({"appver": ")", kAppVersion, R"(", "resv": 1})");
    for (const char* settings : {R"("updateEnabled": false)", R"("cdn": [])", ""}) {
        SCOPED_TRACE(settings);
        *settings ? Configure(settings) : Bootstrap(noMirror);
        EXPECT_EQ(Start(), "UpdateFailed / Retry");
        const auto fetched = settingsFetches();
        EXPECT_EQ(Confirm(), "UpdateFailed / Retry");
        EXPECT_EQ(settingsFetches(), fetched + 1);
    }

    // The settings that come with the retry are those that count.
    mirror.Publish(1, {{"a", "one"}});
    ServeSettings(base::Concat(R"({"appver": ")", kAppVersion, R"(", "resv": 1, "cdn": [")", mirror.Base(), "\"]}"));
    EXPECT_EQ(Confirm(), "Fetch\n3B / Confirm");

    // Nothing to fetch here: the retry is that of the hand-over.
    runtimeConfiguration->assetEnv = Framework::RuntimeConfiguration::AssetEnv::Editor;
    EXPECT_EQ(Start(), "UpdateFailed / Retry");
    const auto fetched = settingsFetches();
    EXPECT_EQ(Confirm(), "UpdateFailed / Retry");
    EXPECT_EQ(settingsFetches(), fetched);
    Press("Close");
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(DownloadScene, ABootstrapThatFailsInTheSceneCanBeRetried) {
    CreateGame();
    ServeSettings("[not settings]");
    EXPECT_EQ(Start(), "UpdateFailed / Retry");

    ServeSettings(base::Concat(R"({"appver": ")", kAppVersion, R"(", "updateEnabled": false})"));
    EXPECT_EQ(Confirm(), "Ready");
}

// ---- The hand-over

TEST_F(DownloadScene, HandsOverOnceHoweverOftenItIsAsked) {
    CreateGame(ReleasePlatform::DMM);
    Configure(R"("updateEnabled": false)");
    OpenDownload();
    RunUntil([] {
        EventCenter::Dispatch(DownloadEventDefinition::UpdatorProgress, IntArray{});
        EventCenter::Dispatch(DownloadEventDefinition::ReadyToUpdate);
        return ActiveScene() == "Ready";
    });
    EXPECT_EQ(ConsoleCount("Starting scene transition logic"), 1);
    EXPECT_FALSE(ConsoleHas("newPlayer_download 10"));

    EXPECT_EQ(Start(), "Ready");
    EXPECT_EQ(ConsoleCount("submitExtraData:12 loading_success"), 1);
}

TEST_F(DownloadScene, AReturnFromTheGameClearsItsObjectsOrAsksForARestart) {
    Configure(R"("updateEnabled": false)");
    ASSERT_EQ(Start(), "Ready");
    const auto persistent = [](const std::string& name, bool marked) {
        const auto object = engine::SceneObject::Create(name);
        if (marked) object->AddComponent<DontDestroy>();
        engine::Scenes::KeepAcrossLoads(*object);
        object->SetActive(false);
        return object;
    };
    const auto named = persistent("DontDestroy", true);
    const auto marked = persistent("Music", true);
    const auto unmarked = persistent("Socket", false);

    EXPECT_EQ(Start(), "Ready");
    EXPECT_EQ(ConsoleCount("Preparing DLLs"), 1);
    EXPECT_TRUE(named && unmarked);
    EXPECT_FALSE(marked);

    mirror.Publish(1, {{"a", "one"}});
    Configure();
    Start();
    EXPECT_EQ(Confirm(), "VersionCheck / Confirm");
    Press("Confirm");
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(DownloadScene, DestroysItsObjectIfThatOutlastsTheScene) {
    Configure(R"("updateEnabled": false)");
    OpenDownload();
    const Handle content(&Object("Content"));
    engine::Scenes::KeepAcrossLoads(*content);

    ASSERT_EQ(Outcome(), "Ready");
    EXPECT_TRUE(content);
    Advance(0.25);
    EXPECT_FALSE(content);
}

TEST_F(DownloadScene, RetryFetchesADamagedModuleAgain) {
    const std::string module(HybridDllLoader::HotAssemblyFiles[0]);
    const std::string file = ModuleFile::StoredName(module);
    const base::SigningKeys keys = base::NewSigningKeys();
    BuildSettings::modulePublicKey.Set(base::ToHex(keys.publicKey));
    const std::string stored = ModuleFile::Encrypt(base::ReadFile(GREETER_MODULE));
    mirror.Publish(1, {{file, stored},
                       {file + ModuleFile::kSignatureSuffix, ModuleFile::Sign(module, 1, stored, keys.privateKey)},
                       {"other", "intact"}});
    Configure();
    // Damaged on the disk after an installation that went well.
    const auto downloader = PatchDownloader::HighSpeedBackgroundDownloader::Instance();
    downloader->OnDownloadCompleted += [&, done = false](bool) mutable {
        if (!std::exchange(done, true)) data.Write("bundles/" + file, "damaged");
    };
    Start();
    EXPECT_EQ(Confirm(), "UpdateFailed / Retry");

    mirror.server.ClearRecords();
    EXPECT_EQ(Confirm(), "Ready");
    EXPECT_TRUE(engine::Modules::IsLoaded(module));
    EXPECT_THAT(mirror.server.Paths(), testing::Not(testing::Contains(testing::EndsWith("other"))));
}

// ---- The backgrounds

TEST_F(DownloadScene, RotatesSlidesAndCaptions) {
    GlobalInfo::IsReadyToUpdate = false;
    Configure();
    for (int width : {1, 2}) builtin.Write(Format("resources/slide{0}.png", width), support::SolidPng({}, width));
    for (const char* key : {"c", "b", "a"}) BackgroundTextManager::AddBackgroundText(key, Localized(key));
    const auto shown = [] {
        const auto picture = Find<engine::ui::RawImage>("Background").GetTexture();
        return Format("{0}{1} ", picture ? picture->Width() : 0, TextOf("Caption"));
    };
    const auto fourSlides = [&](const std::string& fields) {
        OpenDownload(fields);
        std::string seen;
        for (int i = 0; i < 4; ++i, Press("Background")) seen += shown();
        return seen;
    };
    EXPECT_EQ(fourSlides(""), "0c 0b 0a 0c ");
    EXPECT_EQ(fourSlides("backgroundSlides: [{texture: slide1}, {texture: slide2}]"), "1c 2b 1c 2b ");

    Advance(5);
    Press("Background");
    Advance(7.9);
    EXPECT_EQ(shown(), "2b ") << "a tap starts a whole interval";
    Advance(0.2);
    EXPECT_EQ(shown(), "1c ");
}

// ---- The first-install archive

TEST_F(DownloadScene, InstallsFromTheArchiveAfterADeadMirrorAndADamagedCopy) {
    const support::TempFolder tree;
    tree.Write("content/sub/a", "one");
    tree.Write("content/zip_Manifest.yaml", "Assets:\n- {name: sub/a, length: 3, patchVer: 1, hash: x}\n");
    ZipHelper().CompressFolder(tree / "content", tree / "archive");
    mirror.Publish(1, {{"b", "four"}});
    CreateGame(ReleasePlatform::U8Combain);
    Configure(R"("zipVersion": 7)");
    Start();
    Controller().InitZipUtility();
    dialogs.clear();

    Controller().StartDownloadZipFile();
    RunUntil([&] { return !dialogs.empty(); });
    EXPECT_EQ(ShownDialog(), "UpdateFailed / Retry");
    EXPECT_TRUE(AssetsController::StartZipFile);

    const std::string path =
        mirror.Base().substr(mirror.server.Url().size()) + "/" + UnixPath::GetPlatform() + "/Patches/zip/7/zipFile.zip";
    mirror.server.Serve(path, "no archive");
    EXPECT_EQ(Confirm(), "UpdateFailed / Retry");
    EXPECT_FALSE(base::FileExists(data / "zipFile.zip"));

    mirror.server.Serve(path, tree.Read("archive"));
    EXPECT_EQ(Confirm(), "Ready");
    EXPECT_EQ(data.Read("bundles/sub/a"), "one");
    EXPECT_EQ(data.Read("bundles/b"), "four") << "the patch update follows";
    EXPECT_TRUE(base::FileExists(data / "Patches/local_assets_Manifest.yaml"));
    EXPECT_FALSE(base::FileExists(data / "zipFile.zip"));
    EXPECT_EQ(engine::Preferences::GetText("AppVersion"), engine::Application::Version());
    EXPECT_EQ(ConsoleCount("loading_start"), 1);
    EXPECT_EQ(ConsoleCount("newPlayer_download 11"), 2);
    EXPECT_EQ(ConsoleCount("newPlayer_download 3"), 1);
}

}  // namespace
}  // namespace lumbra
