/*
 * Runs the launcher from start to end against a local server and judges it by the lines it prints,
 * its exit code, its errors and the paths that the server saw. A run is steered through the remote
 * settings, the built-in settings file, the answers to its dialogs and a hook that alters the
 * server's replies. Runs within one test build on each other: what the first installed is where
 * the next begins, so the order of the plays matters.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <regex>
#include <thread>

#include "base/json.h"
#include "base/text/strings.h"
#include "engine/assets/texture.h"
#include "support/system/system_test.h"

namespace {

using support::Outcome;
using testing::AllOf;
using testing::Each;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

class Launcher : public support::SystemTest {
protected:
    /// The names of the files of `target` that `installed` lacks or has with other bytes.
    static std::vector<std::string> Differing(const Files& target, Files installed = {}) {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : target) {
            // Indexing adds an empty entry for a name that is missing, which is why the map is
            // taken by value. With no second argument, each file that has any bytes is listed.
            if (installed[name] != bytes) names.push_back(name);
        }
        return names;
    }
};

TEST_F(Launcher, InstallsTheGameOnceAndThenStartsWithoutAskingTheMirror) {
    const support::TempFolder pictures;
    const Outcome first = Play("confirm", {"--screenshot", pictures / "ready.png"});
    ASSERT_TRUE(ReachedGame(first, 2));
    EXPECT_EQ(first.errors, "");
    EXPECT_THAT(first.output, testing::ContainsRegex("scene: Splash\nscene: Download\ndialog: .*MB \\[Confirm\\]\n"));
    EXPECT_EQ(Fetched(), Differing(Published(2)));

    // The middle button of the game's home screen is gold.
    const auto screen = engine::Texture::FromPng(pictures.Read("ready.png"));
    // The pixel read next has its place in a picture of this size only, so another size has to
    // stop the test.
    ASSERT_EQ(screen->Size(), engine::Vector2(1280, 720));
    const engine::Pixel button = screen->At(550, 606);
    EXPECT_TRUE(button.r > 220 && button.g > 160 && button.b < 150);

    // No answer is passed: a size dialog would be closed and end the run with exit code 1, as
    // FetchesNoFileWhenTheSizeDialogIsClosed shows.
    const Outcome second = Play();
    EXPECT_TRUE(ReachedGame(second, 2));
    EXPECT_EQ(second.errors, "");
    EXPECT_THAT(server.Paths(), Each(Not(StartsWith("/cdn"))));
}

TEST_F(Launcher, UpdatesAndGoesBackFetchingOnlyWhatDiffers) {
    SetRemoteSetting("resv", 1);
    ASSERT_TRUE(ReachedGame(Play("confirm"), 1));

    SetRemoteSetting("resv", 2);
    ASSERT_TRUE(ReachedGame(Play("confirm"), 2));
    EXPECT_EQ(Fetched(), Differing(Published(2), Published(1)));
    // If the patches differed in every file, a full download would pass the check above too. So
    // fewer files must come than patch 1 has.
    EXPECT_LT(Fetched().size(), Published(1).size());

    SetRemoteSetting("resv", 1);
    EXPECT_TRUE(ReachedGame(Play("confirm"), 1));
    // The files that the update replaced are not kept for a way back: they are fetched again.
    EXPECT_EQ(Fetched(), Differing(Published(1), Published(2)));
}

TEST_F(Launcher, FetchesNoFileWhenTheSizeDialogIsClosed) {
    EXPECT_EQ(Play().exitCode, 1);
    EXPECT_THAT(Fetched(), IsEmpty());
}

TEST_F(Launcher, SendsAnOutdatedAppToTheStore) {
    SetRemoteSetting("appver", "2.0.0");
    SetRemoteSetting("appuri", server.Url("/new-app"));

    const Outcome closed = Play("close");
    EXPECT_EQ(closed.exitCode, 1);
    EXPECT_THAT(closed.output, AllOf(HasSubstr("A new version of the app"), Not(HasSubstr("open:"))));

    // Run without Play, since the test waits for one line and not for the end of the run.
    support::Program player(PlayerCommand({"--answer", "confirm"}));
    EXPECT_TRUE(player.WaitForOutput("open: " + server.Url("/new-app") + "\n"));
    EXPECT_THAT(server.Paths(), Each(Not(StartsWith("/cdn"))));
}

TEST_F(Launcher, TellsTheProgressOffScreenAboutOnceASecondUpToTheWhole) {
    // One patch file at a time, each a quarter of a second late: a download of three seconds or more.
    const auto turn = std::make_shared<std::mutex>();
    // The lock is held during the sleep, so parallel requests queue up: four files take at least a
    // second. The hook shares ownership of the mutex because the server, a member of the fixture,
    // outlives this test body.
    server.Tamper([turn](const support::SeenRequest& request, support::Reply& /*reply*/) {
        if (!request.path.starts_with("/cdn/") || request.path.ends_with("_Manifest.yaml")) return;
        const std::scoped_lock lock(*turn);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    });
    using Clock = std::chrono::steady_clock;
    support::Program player(PlayerCommand({"--answer", "confirm", "--until", "Ready"}));
    // When each line appeared: the player's output has no clock of its own.
    std::vector<Clock::time_point> seen;
    (void)player.WaitUntil([&] {
        const auto count = static_cast<size_t>(std::ranges::count(
            base::SplitLines(player.Output()), true, [](const auto& line) { return line.starts_with("progress: "); }));
        // Only the added entries get the present time, the earlier ones keep theirs. Lines found
        // in the same poll share one time.
        seen.resize(count, Clock::now());
        // Never satisfied, so the wait goes on until the player ends and the last lines are
        // counted too.
        return false;
    });
    const Outcome outcome = player.Wait();
    ASSERT_TRUE(ReachedGame(outcome, 2));

    // The groups are the percentage, the bytes so far and the total. The speed at the end is
    // checked for its form alone.
    const std::regex pattern(R"(progress: (\d+)%, ([.\d]+[KMG]?B)/([.\d]+[KMG]?B), [.\d]+[KMG]?B/s)");
    std::vector<int> percents;
    std::string total;
    for (const std::string_view text : base::SplitLines(outcome.output)) {
        // The match refers into this string, which therefore has to live as long as the groups are
        // read.
        const std::string line(text);
        std::smatch match;
        if (!line.starts_with("progress: ")) continue;
        ASSERT_TRUE(std::regex_match(line, match, pattern)) << line;
        percents.push_back(std::stoi(match[1]));
        if (percents.size() == 1) total = match[3];
        EXPECT_EQ(match[3], total) << line;
        if (percents.back() == 100) EXPECT_EQ(match[2], total) << line;
    }
    ASSERT_EQ(percents.size(), seen.size()) << outcome.output;
    // With three lines there is at least one gap for the loop below, which leaves out the last.
    ASSERT_GE(percents.size(), 3U) << outcome.output;
    EXPECT_TRUE(std::ranges::is_sorted(percents)) << outcome.output;
    EXPECT_EQ(percents.back(), 100) << outcome.output;
    EXPECT_EQ(std::ranges::count(percents, 100), 1) << outcome.output;
    EXPECT_THAT(outcome.output, testing::ContainsRegex("\nprogress: 100%[^\n]*\ndownload: [0-9]+ files"));

    // About one a second: the reports come after every file and twice a second besides. Only the whole may come sooner.
    const double seconds = std::chrono::duration<double>(seen.back() - seen.front()).count();
    // The two extra lines are the first, at the start of the count, and the last. Over 3.2 s, for
    // example, five lines are allowed.
    EXPECT_LE(static_cast<double>(seen.size()), seconds + 2) << outcome.output;
    for (size_t i = 1; i + 1 < seen.size(); ++i) {
        EXPECT_GT(seen[i] - seen[i - 1], std::chrono::milliseconds(600)) << "line " << i << '\n' << outcome.output;
    }
}

TEST_F(Launcher, RetryFinishesAFailedDownload) {
    const std::string flaky = Published(2).begin()->first;
    server.Tamper([flaky](const support::SeenRequest& request, support::Reply& reply) {
        if (request.path.ends_with(flaky)) reply = {.status = 503};
    });
    // The first answer accepts the size dialog, the second closes the one that offers a retry
    // after the failure.
    const Outcome refused = Play("confirm,close");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.output, AllOf(HasSubstr("download: failed\n"), Not(HasSubstr("scene: Ready"))));

    // Now the mirror recovers while the dialog is up, which is after the manifest was first asked for.
    const auto manifests = std::make_shared<std::atomic<int>>(0);
    server.Tamper([flaky, manifests](const support::SeenRequest& request, support::Reply& reply) {
        // The first attempt brings the count to 1, and the flaky file still fails. The retry asks
        // for the manifest again, the count becomes 2 and the file is served. The count is atomic
        // because requests may be answered in parallel.
        if (request.path.ends_with("/patch_assets_Manifest.yaml")) ++*manifests;
        if (request.path.ends_with(flaky) && *manifests < 2) reply = {.status = 503};
    });
    const Outcome retried = Play("confirm,confirm");
    EXPECT_TRUE(ReachedGame(retried, 2));
    EXPECT_THAT(retried.output, HasSubstr("[Retry]\nanswer: confirm\n"));
}

TEST_F(Launcher, WithNothingInstalledAndNoWayToUpdateOffersARetryThatFetchesAgain) {
    const base::Json document = base::ParseJson(site.Read("versions.json"));
    const std::pair<const char*, std::function<void(base::Json&)>> cases[] = {
        {"updates off", [](base::Json& settings) { settings["updateEnabled"] = false; }},
        {"no mirrors", [](base::Json& settings) { settings.erase("cdn"); }},
        {"an empty list of mirrors", [](base::Json& settings) { settings["cdn"] = base::Json::array(); }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        // Each case starts from the untouched document, so that the changes do not add up.
        base::Json changed = document;
        change(changed.front());
        site.Write("versions.json", changed.dump());
        server.ClearRecords();

        // The road's longest wait is that for the settings, 6 s on each of three lines: a minute is ample.
        support::Program player(PlayerCommand({"--answer", "confirm", "--until", "Ready"}));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        // True means that the deadline passed with the player still running; if it ends by itself,
        // the wait gives false. The kill lets the Wait below return, so the other cases still get
        // their turn.
        if (player.WaitUntil([&] { return std::chrono::steady_clock::now() > deadline; })) {
            ADD_FAILURE() << "still dark";
            player.Signal(SIGKILL);
        }
        const Outcome outcome = player.Wait();
        EXPECT_EQ(outcome.exitCode, 1);
        // One answer meets two dialogs: the first is confirmed, and the second is closed because
        // the answers are used up.
        EXPECT_THAT(outcome.output, AllOf(HasSubstr("[Retry]\nanswer: confirm\n"),
                                          HasSubstr("[Retry]\nanswer: close\n"), Not(HasSubstr("scene: Ready"))));
        EXPECT_EQ(std::ranges::count(server.Paths(), "/versions.json"), 2) << "the retry fetches the settings again";
    }
}

TEST_F(Launcher, RunsDownloadedCodeWithoutAPublicKeyOnlyWhenTheBuildAllowsIt) {
    const std::string settings = builtin.Read("settings.yaml");
    const size_t key = settings.find("modules.publicKey:");
    // If the setting had another name, the runs below would prove nothing about a missing key.
    ASSERT_NE(key, std::string::npos);
    const std::string keyless = settings.substr(0, key) + settings.substr(settings.find('\n', key) + 1);
    builtin.Write("settings.yaml", keyless);
    const Outcome refused = Play("confirm");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.output, AllOf(HasSubstr("[Retry]\nanswer: close\n"), Not(HasSubstr("sample game ready"))));
    EXPECT_THAT(refused.errors, HasSubstr("no public key"));
    EXPECT_THAT(refused.output, Not(HasSubstr("unchecked")));

    // Starts from the keyless text again, so this one setting is all that sets the two runs apart.
    builtin.Write("settings.yaml", keyless + "modules.allowUnsigned: true\n");
    const Outcome allowed = Play("confirm");
    EXPECT_TRUE(ReachedGame(allowed, 2));
    // Without --verbose too: a player who runs unchecked code is told so at every start.
    EXPECT_THAT(allowed.output, HasSubstr("warning: downloaded modules run unchecked"));
}

TEST_F(Launcher, QuitsAndSaysWhyWithoutItsSettings) {
    // The address still answers, but with HTML in place of JSON, so it is the parsing that fails
    // and not the request.
    site.Write("versions.json", "<html>Moved</html>");
    const Outcome outcome = Play();
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_THAT(outcome.errors, HasSubstr("Failed to parse"));
}

}  // namespace
