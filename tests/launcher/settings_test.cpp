/*
 * Fetches the launcher's remote configuration from local servers and checks what is kept, which
 * line is asked next and when the player gets a dialog. A typical test creates a Game, sets the
 * server's answers, awaits one fetch and then reads the static accessors of Game and NetworkLines.
 * Tests that need their own line patterns set them before the Game is created. Dialogs are
 * collected rather than shown, so a test can count them and call their confirm and close callbacks
 * itself.
 */
#include <gmock/gmock.h>

#include "base/json.h"
#include "base/scope_guard.h"
#include "engine/application.h"
#include "engine/loop/time.h"
#include "framework/events/event_center.h"
#include "framework/files/unix_path.h"
#include "framework/log/rd.h"
#include "launcher/build_settings.h"
#include "launcher/net/network_lines.h"
#include "launcher/settings/settings_fetch.h"
#include "launcher/tables/download_event_definition.h"
#include "support/launcher/launcher_test.h"

namespace lumbra {
namespace {

using support::Reply;
using support::TestServer;
using testing::ElementsAre;
using testing::HasSubstr;

class SettingsTest : public support::LauncherTest {
protected:
    static bool Fetch() { return Await(Game::GetRemoteConfigurationAsync()); }
};

TEST_F(SettingsTest, TheRunningVersionsObjectIsRead) {
    CreateGame();
    int parsed = 0;
    // The observer has to be in place before the fetch, or the event it counts would pass unseen.
    EventCenter::Observe(DownloadEventDefinition::OnGetRemoteConfiguration, Callback<void()>([&] { ++parsed; }));
    // The body begins with a UTF-8 byte order mark that the parser has to get past. It holds two
    // version objects with different resv values, so reading 1203 and not 1 shows that the right
    // one was picked.
    server.Serve("/line*",
                 "\xEF\xBB\xBF"
                 R"({"and1.0.1000": {"resv": 1}, "and1.0.2000": {
        "resv": 1203, "zipVersion": 4294967301, "cdn": ["a", "b"], "api": "no list", "checkMaintaince": false,
        "sdkUrl": "sdk", "appver": "2", "appuri": "store", "updateEnabled": false, "serverId": 9, "serverName": "九"}})");

    ASSERT_TRUE(Fetch());
    EXPECT_EQ(parsed, 1);
    EXPECT_EQ(Game::assetVersion(), "1203");
    // The number sent is 4294967301, which is 2^32 + 5; just the low 32 bits survive, hence "5".
    EXPECT_EQ(Game::zipVersion(), "5");
    EXPECT_THAT(Game::Mirrors(), ElementsAre("a", "b"));
    // A string where a list belongs reads as no list and does not fail the fetch.
    EXPECT_EQ(Game::remoteConfiguration()->apis(), std::nullopt);
    EXPECT_FALSE(Game::remoteConfiguration()->checkMaintaince());
    EXPECT_EQ(Format("{0} {1} {2} {3} {4} {5}", Game::sdkRequestUrl(), Game::latestAppVersion(), Game::latestAppUri(),
                     Game::updateEnabled(), Game::serverID(), Game::serverName()),
              "sdk 2 store False 9 九");
}

TEST_F(SettingsTest, AccessorsAnswerTheirDefaultsWithoutSettingsAndForWrongTypes) {
    // Runs twice, first with no settings at all and then with settings whose values have the wrong
    // type. Both must give the same answers: 2.5 is not cut to a server id of 2, and 0 does not
    // count as false for updateEnabled.
    const auto expectDefaults = [&] {
        EXPECT_EQ(Game::sdkRequestUrl(), server.Url("/account/"));
        EXPECT_EQ(Game::latestAppVersion(), std::nullopt);
        EXPECT_TRUE(Game::updateEnabled());
        EXPECT_EQ(Game::serverID(), 1);
        EXPECT_EQ(Game::serverName(), "");
    };
    expectDefaults();
    Bootstrap(R"({"sdkUrl": 1, "appver": 2.0, "updateEnabled": 0, "serverId": 2.5, "serverName": null})");
    expectDefaults();
}

TEST_F(SettingsTest, ABadDocumentFailsAfterAPauseAndWithoutADialog) {
    CreateGame();
    // The flag tells whether a configuration object is left after the failed fetch. The first five
    // documents leave none. The last two are well-formed objects with one unusable value, so they
    // are stored and the fetch still fails. Those two come last, so they cannot disturb the null
    // checks of the rows before them.
    const std::pair<std::string, bool> cases[] = {
        {"<html>", false},
        {"[]", false},
        {R"({"and1.0.1000": {}})", false},
        {SettingsDocument("5"), false},
        {SettingsDocument(R"({"cdn": ["a", 1]})"), false},
        {SettingsDocument(R"({"resv": "1203"})"), true},
        {SettingsDocument(R"({"zipVersion": 1.5})"), true},
    };
    for (const auto& [document, stored] : cases) {
        server.Serve("/line*", document);
        const double start = engine::Time::Scaled();
        EXPECT_FALSE(Fetch()) << document;
        // The pause is measured on the scaled game clock, and the bound leaves a little slack
        // below a full second.
        EXPECT_GE(engine::Time::Scaled() - start, 0.99) << document;
        EXPECT_EQ(Game::remoteConfiguration() != nullptr, stored) << document;
    }
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(SettingsTest, AnErrorStatusSwitchesNoLineAndOffersRetryOrQuit) {
    CreateGame();
    server.Answer("/line*", {.status = 500});
    EXPECT_FALSE(Fetch());
    // Any line would answer 500 here, so a single path proves that an error status ends the
    // attempt and does not move on to the next line.
    EXPECT_THAT(server.Paths(), ElementsAre("/line1/versions.json"));
    ASSERT_EQ(dialogs.size(), 1U);
    EXPECT_EQ(dialogs[0].description + " " + dialogs[0].confirmLabel, "NetworkError Retry");

    // The new answer must be in place before confirm runs, because confirm is what starts the
    // second fetch.
    ServeSettings(R"({"resv": 2})");
    dialogs[0].confirm();
    RunUntil([] { return Game::assetVersion() == "2"; });
    EXPECT_FALSE(Game::IsBootstrapCompleted());

    // The same dialog's other callback is still usable after confirm and asks the application to
    // quit.
    dialogs[0].close();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(SettingsTest, ADocumentPastItsCeilingCostsItsLineAtOnce) {
    CreateGame();
    const uint64_t ceiling = remoteSettingsCeiling.Bytes();
    remoteSettingsCeiling.Set(64 * 1024);
    // The ceiling is shared by the whole process, and a failing ASSERT leaves the test early, so a
    // guard puts the old value back on any way out.
    const base::ScopeGuard restore([&] { remoteSettingsCeiling.Set(ceiling); });
    // Small on the way, and a megabyte once inflated.
    const Reply bomb{.body = SettingsDocument(R"({"resv": 2})") + std::string(1 << 20, ' '), .gzip = true};
    server.Answer("/line*", bomb);

    const double start = engine::Time::Scaled();
    EXPECT_FALSE(Fetch());
    // An oversized body makes the fetch move on, so three requests are seen, where an error status
    // stops after one.
    EXPECT_EQ(server.RequestCount(), 3);
    EXPECT_LT(engine::Time::Scaled() - start, 2) << "no line waited out its time-out";
    EXPECT_TRUE(ConsoleHas("Production request failed: " + remoteSettingsCeiling.Text()));
    EXPECT_THAT(remoteSettingsCeiling.Text(), HasSubstr("ceilings.remoteSettings"));
    ASSERT_EQ(dialogs.size(), 1U);
    EXPECT_EQ(dialogs[0].description, "NetworkError");

    server.Serve("/line*", SettingsDocument(R"({"resv": 3})"));
    // This narrower route is set after the wildcard and covers just the line now in use. The
    // server's base address is cut off because routes are given as paths. The fetch has to leave
    // this line and find version 3 on another.
    server.Answer(NetworkLines::GetVersionUrl().substr(server.Url().size()), bomb);
    EXPECT_TRUE(Fetch());
    EXPECT_EQ(Game::assetVersion(), "3");
    // Still the dialog of the first fetch: losing one line on the way to a success adds none.
    EXPECT_EQ(dialogs.size(), 1U);
}

TEST_F(SettingsTest, TheLineThatAnswersOverHttpsSelectsFromTheLists) {
    TestServer secure(TestServer::Certificate::Valid);
    secure.Answer("/1", {.stall = true});
    secure.Answer("/2", {.body = "cut short", .cutAfter = 1});
    secure.Serve("/3", SettingsDocument(R"({"getIntercept": ["m1", "m2"], "getWlAll": ["w1", "w2", "w3"],
                                            "checkIpInWl": ["p1", "p2", "p3"], "api": ["a1", "a2"]})"));
    BuildSettings::productionLines.Set(secure.Url("/{0}"));
    CreateGame();

    const auto fetch = engine::Spawn(Game::GetRemoteConfigurationAsync());
    RunUntil([&] { return secure.StalledCount() == 1; });
    Advance(6.1);
    ASSERT_TRUE(Await(fetch));

    EXPECT_THAT(secure.Paths(), ElementsAre("/1", "/2", "/3"));
    // The list for this URL has two entries, so the third line finds nothing there, while the two
    // lists of three give "w3" and "p3".
    EXPECT_EQ(NetworkLines::GetMaintainStatusUrl(), std::nullopt);
    EXPECT_EQ(NetworkLines::GetIpAndUidStatusUrl(), "w3");
    EXPECT_EQ(NetworkLines::GetIpPassUrl(), "p3");
    EXPECT_EQ(NetworkLines::Count(), 2);
    // The API lines have an index of their own over the two "api" entries. Index 1 gives "a2", and
    // the next step wraps round to 0.
    EXPECT_EQ(NetworkLines::NextApiLine(), 1);
    EXPECT_EQ(NetworkLines::GetApi(), "a2");
    EXPECT_EQ(NetworkLines::NextApiLine(), 0);
}

TEST_F(SettingsTest, ACertificateWithAWrongNameIsNoAnswer) {
    TestServer secure(TestServer::Certificate::WrongName);
    secure.Serve("/*", SettingsDocument("{}"));
    BuildSettings::productionLines.Set(secure.Url("/{0}"));
    CreateGame();

    EXPECT_FALSE(Fetch());
    EXPECT_EQ(dialogs.size(), 1U);
    // The name check fails during the TLS handshake, so no HTTP request reaches the server,
    // although it would serve a usable document.
    EXPECT_EQ(secure.RequestCount(), 0);
}

TEST_F(SettingsTest, PlatformAndPublishTypeChooseTheLines) {
    engine::Settings::Apply(
        R"(hosts.lines: {production: "p{0}", test: "t{0}", partnerProduction: "pp{0}", partnerTest: "pt{0}"})", "test");
    using enum ReleasePlatform;
    using Type = BuildPublishType;
    // Dev builds share the test patterns, and U8Combain and DMM use the partner ones. The digit is
    // the line number put in place of {0}.
    const std::tuple<ReleasePlatform, Type, const char*> cases[] = {
        {Steam, Type::Product, "p1"},      {Lumbra, Type::Test, "t1"}, {Lumbra, Type::Dev, "t1"},
        {U8Combain, Type::Product, "pp1"}, {DMM, Type::Test, "pt1"},   {DMM, Type::Dev, "pt1"}};
    Game& game = CreateGame();
    for (const auto& [platform, type, url] : cases) {
        game.platform = platform;
        game.buildPublishType = type;
        NetworkLines::NextLine();
        NetworkLines::Init();
        EXPECT_EQ(NetworkLines::GetVersionUrl(), url);
    }
}

TEST_F(SettingsTest, ABuildWithoutLinesAsksForTheDialog) {
    EXPECT_FALSE(Fetch()) << "there is no Game yet";
    BuildSettings::productionLines.Set("");
    CreateGame();
    EXPECT_FALSE(Fetch());
    // Two fetches have failed by now, but there is one dialog in total.
    EXPECT_EQ(dialogs.size(), 1U);
}

TEST_F(SettingsTest, TheStartRefusesABuildWithoutTheLinesThatItFetchesOver) {
    using enum ReleasePlatform;
    using Type = BuildPublishType;
    // These settings are static and outlive the test, so they are saved here and put back at the
    // end. The loop uses EXPECT, not ASSERT, and so always reaches that point.
    const auto platform = BuildSettings::releasePlatform.Get();
    const auto type = BuildSettings::publishType.Get();
    // Each row empties one pattern. A null last column means that the check must accept the build,
    // because a product build does not need the lines of another kind, and a Dev build passes even
    // without the test lines.
    const std::tuple<ReleasePlatform, Type, engine::Setting<std::string>*, const char*> cases[] = {
        {Lumbra, Type::Product, &BuildSettings::productionLines, "'hosts.lines.production' is not set"},
        {DMM, Type::Test, &BuildSettings::partnerTestLines, "'hosts.lines.partnerTest' is not set"},
        {Lumbra, Type::Product, &BuildSettings::testLines, nullptr},
        {DMM, Type::Product, &BuildSettings::productionLines, nullptr},
        {Lumbra, Type::Dev, &BuildSettings::testLines, nullptr}};
    for (const auto& [releasePlatform, publishType, lines, refusal] : cases) {
        SCOPED_TRACE(lines->Key());
        BuildSettings::releasePlatform.Set(releasePlatform);
        BuildSettings::publishType.Set(publishType);
        const std::string pattern = lines->Get();
        lines->Set("");
        if (refusal) {
            EXPECT_THAT([] { BuildSettings::Check(); },
                        testing::ThrowsMessage<engine::SettingsError>(HasSubstr(refusal)));
        } else {
            EXPECT_NO_THROW(BuildSettings::Check());
        }
        // Put back before the next row, so that one pattern at a time is empty.
        lines->Set(pattern);
    }
    BuildSettings::releasePlatform.Set(platform);
    BuildSettings::publishType.Set(type);
}

TEST_F(SettingsTest, DevBuildsLookUpTheAssetVersionFirst) {
    // Builds a manifest in which entry "a" is a decoy for another app version and entry "b"
    // carries the running one, so a lookup that takes the first entry would give 1. Doubled braces
    // come out of Format as single ones.
    const auto manifest = [](int version) {
        return Reply{.body = Format("VersionsCorrelation:\n  a: {{version: 0.9, pathVersion: 1}}\n"
                                    "  b: {{version: {0}, pathVersion: {1}}}",
                                    kAppVersion, version)};
    };
    const Reply json{.body = SettingsDocument("{}")};
    // The connection breaks after one byte, so this is a line without an answer, unlike a 404,
    // which is an answer.
    const Reply silent{.body = "cut short", .cutAfter = 1};
    // The three replies go to the production line, the local manifest and the local settings. A
    // manifest that nobody answers for is tolerated and leaves no version, one that is missing
    // fails with a dialog, and a malformed one fails without. That row follows the one ending in
    // "9", so it also shows that an earlier version does not carry over into the next fetch.
    const struct {
        const char* name;
        Reply line, local, settings;
        bool succeeds;
        std::optional<std::string> assetVersion;
        size_t dialogs;
    } cases[] = {
        {"the line knows it", manifest(7), {.status = 404}, json, true, "7", 0},
        {"the line serves settings", json, manifest(8), json, true, "8", 0},
        {"resv overrides", json, manifest(8), {.body = SettingsDocument(R"({"resv": 9})")}, true, "9", 0},
        {"no manifest answers", silent, silent, json, true, {}, 0},
        {"the manifest is missing", json, {.status = 404}, json, false, {}, 1},
        {"the manifest is malformed", json, {.body = "[1"}, json, false, {}, 0},
        {"the settings are missing", manifest(7), json, {.status = 404}, false, "7", 1},
        {"the settings do not answer", manifest(7), json, silent, false, "7", 1},
    };
    CreateGame(ReleasePlatform::Lumbra, BuildPublishType::Dev);
    EXPECT_FALSE(Fetch()) << "the runtime configuration has no URL";

    runtimeConfiguration->urls = {server.Url("/dev")};
    const std::string folder = "/dev/" + UnixPath::GetPlatform();
    for (const auto& test : cases) {
        server.Answer("/line*", test.line);
        server.Answer(folder + "/versions_correlation_manifest.yaml", test.local);
        server.Answer(folder + "/settings", test.settings);
        // The expected number is per case, and an earlier fetch may have left dialogs behind.
        dialogs.clear();
        EXPECT_EQ(Fetch(), test.succeeds) << test.name;
        EXPECT_EQ(Game::assetVersion(), test.assetVersion) << test.name;
        EXPECT_EQ(dialogs.size(), test.dialogs) << test.name;
        // The converter reports what it cannot read to the console.
        TakeExceptions();
    }
}

TEST_F(SettingsTest, TheAnnouncementEventAlwaysComes) {
    std::vector<std::string> announcements;
    // An event without a document is noted as "absent", so the list keeps one entry per event in
    // the order they came.
    const Callback<void(const ObjectArray&)> record = [&](const ObjectArray& args) {
        announcements.push_back(args[0].IsAbsent() ? "absent" : base::WriteJson(args[0].As<base::Json>()));
    };
    EventCenter::Observe(DownloadEventDefinition::OnGetAnnouncementConfig, record);
    // No settings have been loaded yet, and still an event comes, which is the first "absent".
    Game::GetAnnouncementConfig();

    Bootstrap(R"({"announcement": ")" + server.Url("/news") + "\"}");
    // The 404 carries a valid JSON body, so the status alone must be enough to drop it.
    for (const Reply& reply :
         {Reply{.body = R"({"a": 1})"}, Reply{.body = "<html>"}, Reply{.status = 404, .body = "{}"}}) {
        server.Answer("/news", reply);
        Game::GetAnnouncementConfig();
        // Lets the request finish before the next reply replaces this one on the same path.
        Settle();
    }
    EXPECT_THAT(announcements, ElementsAre("absent", R"({"a":1})", "absent", "absent"));
}

TEST_F(SettingsTest, SettingsCanBeMadeFromText) {
    // The text "null" makes an empty configuration that can still be asked, and the failure goes
    // to the log rather than to an exception.
    EXPECT_FALSE(RemoteConfiguration(std::string("null")).Contains("a"));
    EXPECT_THAT(*RD::GetLog(), HasSubstr("远程配置获取失败"));

    // 4294967295 is the largest 32-bit unsigned value and must come through unchanged.
    const RemoteConfiguration settings(std::string(R"({"ids": [1, 4294967295], "names": ["x"]})"));
    std::vector<uint32_t> ids;
    settings.GetUintArray("ids", ids);
    EXPECT_THAT(ids, ElementsAre(1, 4294967295));
    EXPECT_THROW(settings.GetUintArray("names", ids), base::InvalidCastError);
    std::vector<std::string> names{"old"};
    settings.GetStringArray("missing", names);
    // A missing key empties the caller's vector, so old entries cannot be mistaken for a setting.
    EXPECT_TRUE(names.empty());
}

}  // namespace
}  // namespace lumbra
