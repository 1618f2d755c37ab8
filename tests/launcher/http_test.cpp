#include <gmock/gmock.h>

#include "engine/loop/time.h"
#include "launcher/net/network_lines.h"
#include "support/launcher/launcher_test.h"

namespace lumbra {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using LauncherHttpTest = support::LauncherTest;

TEST_F(LauncherHttpTest, AnyStatusIsAnAnswerAndIsNotRetried) {
    const std::pair<int, bool> cases[] = {{200, true}, {299, true}, {304, true}, {404, false}, {500, false}};
    for (const auto& [status, good] : cases) {
        server.Answer("/a", {.status = status});
        server.ClearRecords();
        const auto result = Await(Game::HttpGetAsync(server.Url("/a"), 8000, 2));
        EXPECT_TRUE(result.IsSuccess) << status;
        EXPECT_EQ(result.StatusCode(), status);
        EXPECT_EQ(result.IsResponseSuccess(), good) << status;
        EXPECT_EQ(server.RequestCount(), 1) << status;
    }
}

TEST_F(LauncherHttpTest, OnlyPostCarriesTheBody) {
    server.Serve("/a", "answer");
    for (const char* method : {"post", "PUT"}) {
        const auto result = Await(Game::ExecuteHttpRequestAsync(
            {.Url = server.Url("/a"), .Method = method, .Headers = {{"X-Token", "7"}}, .PostData = "body"}));
        EXPECT_EQ(result.ResponseText(), "answer");
    }
    Await(Game::HttpPostAsync(server.Url("/a"), "more", 5000, 0));

    std::vector<std::string> seen;
    for (const auto& request : server.Requests()) {
        seen.push_back(Format("{0},{1},{2}", request.method, request.body, request.Header("X-Token")));
    }
    EXPECT_THAT(seen, ElementsAre("POST,body,7", "GET,,7", "POST,more,"));
}

TEST_F(LauncherHttpTest, ARefusedConnectionWaitsOutEveryTimeOut) {
    const support::RefusingPort port;
    const auto result = Await(Game::HttpGetAsync(port.Url("/a"), 8000, 2));

    EXPECT_FALSE(result.IsSuccess);
    EXPECT_TRUE(result.IsTimeout);
    EXPECT_EQ(result.AttemptCount, 3);
    EXPECT_NEAR(result.ElapsedTime, 26, 0.5);
    // The time-out ends the attempt, and the refusal is why.
    EXPECT_THAT(*result.ErrorMessage, testing::StartsWith("HTTP request timeout after 8000ms (attempt 3): " +
                                                          port.Url("/a") + " (Failed to connect"));
    EXPECT_EQ(result.ResponseText(), std::nullopt);
    EXPECT_THAT(ConsoleText(), HasSubstr("[HTTP-GET] 🔄 Retry attempt 3/3"));
    // Said as the refusal comes, before the first time-out.
    const std::string console = ConsoleText();
    EXPECT_LT(console.find("[HTTP-GET] ❌ " + port.Url("/a") + ": Failed to connect"),
              console.find("Attempt 1 failed"));
}

TEST_F(LauncherHttpTest, ASilentAttemptIsAbortedOnGameTimeAndRememberedAfterTheRetry) {
    server.Answer("/a", {.stall = true});
    const auto future = engine::Spawn(Game::HttpGetAsync(server.Url("/a"), 8000, 1));
    RunUntil([&] { return server.StalledCount() == 1; });
    server.Serve("/a", "late");

    engine::Time::SetScale(0);
    Advance(10);
    EXPECT_FALSE(ConsoleHas("Attempt 1 failed"));
    engine::Time::SetScale(1);
    Advance(8.1);
    const auto result = Await(future);
    // This would wait for ever on a request that was left in flight.
    Settle();

    EXPECT_EQ(result.ResponseText(), "late");
    EXPECT_EQ(result.AttemptCount, 2);
    EXPECT_TRUE(result.IsTimeout);
    EXPECT_THAT(*result.ErrorMessage, HasSubstr("(attempt 1)"));
}

TEST_F(LauncherHttpTest, BadInputIsAResultAndNoTimeOut) {
    const auto badUrl =
        Await(Game::ExecuteHttpRequestAsync({.Url = "no url", .MaxRetries = 0, .EnableLogging = false}));
    EXPECT_FALSE(badUrl.IsSuccess || badUrl.IsTimeout);
    EXPECT_THAT(*badUrl.ErrorMessage, HasSubstr("no url"));
    EXPECT_FALSE(ConsoleHas("[HTTP]"));

    EXPECT_EQ(Await(Game::HttpGetAsync(server.Url("/a"), 1000, -1)).AttemptCount, 0);
    const auto noUrls = Await(Game::HttpGetWithNetworkLinesAsync("", nullptr, 1000, 3));
    EXPECT_EQ(noUrls.AttemptCount, 3);
    EXPECT_EQ(noUrls.ErrorMessage, std::nullopt);
    EXPECT_EQ(server.RequestCount(), 0);
    EXPECT_EQ(NetworkLines::NextLine(), 1) << "an empty URL switches no line";
}

TEST_F(LauncherHttpTest, AWalkThatFailsEverywhereStaysOnTheLastLine) {
    CreateGame();
    server.Stop();
    NetworkLines::NextLine();
    NetworkLines::NextLine();
    const auto result =
        Await(Game::HttpGetWithNetworkLinesAsync(NetworkLines::GetVersionUrl(), &NetworkLines::GetVersionUrl, 6000, 3));

    EXPECT_FALSE(result.IsSuccess);
    EXPECT_NEAR(result.ElapsedTime, 19, 0.4);
    EXPECT_THAT(*result.ErrorMessage, HasSubstr("/line2/"));
    EXPECT_THAT(NetworkLines::GetVersionUrl(), HasSubstr("/line2/"));
}

}  // namespace
}  // namespace lumbra
