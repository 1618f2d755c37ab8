#include <array>
#include <csignal>

#include "base/files/files.h"
#include "base/text/strings.h"
#include "support/system/system_test.h"

namespace {

using support::Outcome;
using support::Program;
using testing::HasSubstr;

class Player : public support::SystemTest {
protected:
    static void ExpectRefusal(const Arguments& command, const std::string& reason) {
        const Outcome outcome = Program(command).Wait();
        EXPECT_EQ(outcome.exitCode, 2) << reason;
        EXPECT_THAT(base::SplitLines(outcome.errors), testing::ElementsAre(HasSubstr(reason)));
    }
};

TEST_F(Player, RefusesMistakesInOneLine) {
    const std::string player = PlayerCommand({})[0];
    builtin.Write("scenes/Broken.yaml", "- {name: A, Nonsense: {}}");
    const std::pair<Arguments, std::string> cases[] = {
        {{player, "--builtin", builtin.Path()}, "--data"},
        {{player, "--builtin", data / "nowhere", "--data", data.Path()}, "nowhere"},
        {{player, "--builtin", site.Path(), "--data", data.Path()}, "settings.yaml"},
        {PlayerCommand({"--fast"}), "--fast: there is no such option"},
        // Named before what is missing.
        {{player, "--verison"}, "--verison: there is no such option"},
        {{player, "--data", data.Path(), "extra"}, "extra"},
        {PlayerCommand({"--until", "Redy"}), "--until: there is no scene Redy"},
        {PlayerCommand({"--answer", "confirm,yes"}), "yes"},
        {PlayerCommand({"--size", "1280"}), "--size"},
        {PlayerCommand({"--scene", "Nowhere"}), "Nowhere"},
        {PlayerCommand({"--scene", "Broken"}), "Nonsense"},
    };
    for (const auto& [command, reason] : cases) ExpectRefusal(command, reason);
    const Outcome version = Program({player, "--version"}).Wait();
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_THAT(version.output, testing::MatchesRegex("player [0-9]+\\.[0-9]+\\.[0-9]+\n"));

    const std::string settings = builtin.Read("settings.yaml");
    const std::array<std::string, 3> typos[] = {
        {"publishType:", "publishTyp:", "release.publishTyp"},
        {".{0}:", ".{1}:", "hosts.lines.production"},
        {"modules.xorKey", "# modules.xorKey", "modules.xorKey"},
        {"publicKey: \"", "publicKey: \"00", "modules.publicKey"},
        // A Product build fetches its remote settings over the production lines.
        {"    production:", "    # production:", "hosts.lines.production"},
    };
    for (const auto& [right, wrong, key] : typos) {
        builtin.Write("settings.yaml", base::Replace(settings, right, wrong));
        ExpectRefusal(PlayerCommand({}), key);
    }
}

TEST_F(Player, EndsAFailedStartAlikeInAWindowAndOffScreenAndShowsTheLogReadably) {
    server.Answer("/versions.json", {.status = 503});
    const std::string player = PlayerCommand({})[0];
    const Arguments modes[] = {
        PlayerCommand({}),
        {"/usr/bin/env", "SDL_VIDEODRIVER=dummy", player, "--builtin", builtin.Path(), "--data", data.Path()}};
    for (const Arguments& command : modes) {
        const Outcome outcome = Program(command).Wait();
        EXPECT_EQ(outcome.exitCode, 1) << outcome.errors;
        // Nothing in "Splash" shows a dialog, so there is no button to name.
        EXPECT_THAT(outcome.output, testing::ContainsRegex("\ndialog: [^[\n]+ \\(no scene shows it\\)\nquit: "));
    }

    const Outcome log = Program({player, "--log", "--data", data.Path()}).Wait();
    EXPECT_EQ(log.exitCode, 0) << log.errors;
    EXPECT_THAT(log.output, testing::ContainsRegex(
                                "\n[-0-9]+ [:.0-9]+ Error \\[Splash\\] Sequence failed, implementing fallback...\n"));
    // The file writes each character outside ASCII as an escape, or two for one beyond 16 bits.
    EXPECT_THAT(log.output, AllOf(HasSubstr("[Splash] ❌ Sequence failed"), HasSubstr("[Game] 🎮 Splash"),
                                  testing::Not(HasSubstr("\\u"))));
}

TEST_F(Player, KeepsItsFolderToItselfAndQuitsInOrderOnASignal) {
    server.Tamper([](const support::SeenRequest& request, support::Reply& reply) {
        reply.stall = request.path.ends_with(".sig");
    });
    for (const int signal : {SIGINT, SIGTERM}) {
        base::DeleteFolder(data / "log");
        Program player(PlayerCommand({"--answer", "confirm"}));
        ASSERT_TRUE(player.WaitForOutput("answer: confirm"));
        ASSERT_TRUE(player.WaitUntil([&] { return server.StalledCount() > 0; }));
        ExpectRefusal(PlayerCommand({}), "another player");

        player.Signal(signal);
        const Outcome outcome = player.Wait();
        // As a shell tells a program that the signal ended.
        EXPECT_EQ(outcome.exitCode, 128 + signal) << outcome.errors;
        const std::string name = signal == SIGINT ? "SIGINT" : "SIGTERM";
        EXPECT_THAT(outcome.output,
                    HasSubstr("\nquit: interrupted by " + name + "; the next start finishes what was left\n"));
        EXPECT_THAT(Log(), AllOf(HasSubstr("[Player] interrupted by " + name), HasSubstr("ZORVLog_Shutdown")));
    }
    server.Release();
    EXPECT_TRUE(ReachedGame(Play("confirm"), 2));

    // In the game, with the update done, nothing is left for the next start.
    Program game(PlayerCommand({"--answer", "confirm"}));
    ASSERT_TRUE(game.WaitForOutput("sample game ready: patch 2\n"));
    game.Signal(SIGINT);
    const Outcome played = game.Wait();
    EXPECT_EQ(played.exitCode, 128 + SIGINT) << played.errors;
    EXPECT_THAT(played.output, testing::EndsWith("\nquit: interrupted by SIGINT\n"));
}

}  // namespace
