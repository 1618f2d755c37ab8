#include <gmock/gmock.h>

#include "base/exception.h"
#include "engine/loop/loop.h"
#include "engine/net/http_client.h"
#include "framework/net/body_ceiling.h"
#include "framework/net/downloaders.h"
#include "framework/net/hfr.h"
#include "framework/net/http_request.h"
#include "framework/timing/invocation.h"
#include "support/engine/test_server.h"
#include "support/framework/framework_test.h"

namespace lumbra {
namespace {

using support::Reply;
using support::TestServer;
using testing::ElementsAre;

class Requests : public support::FrameworkTest {
protected:
    Requests() {
        server.Serve("/a", "A");
        server.Serve("/b", "B");
        server.Answer("/slow", {.body = "S", .stall = true});
    }

    void Queue(std::string_view path) {
        HFR::Instance()->Add2Queue(server.Url(path),
                                   [this](const std::string&, const std::string& body) { trace += body; });
    }

    void AwaitStall() {
        RunUntil([&] { return server.StalledCount() == 1; });
    }

    TestServer server;
    std::string trace;
};

/// Hands out its addresses and notes what it hears.
struct ListStrategy : IStrategy {
    void PreDownload() override { trace += '<'; }
    std::string MoveNext() override { return next < urls.size() ? urls[next++] : ""; }
    void PostDownload() override { trace += '>'; }
    void OnSuccess(const std::string& data) override {
        trace += data.front();
        onResult();
    }
    void OnError(const std::string&) override {
        trace += '!';
        onResult();
    }

    std::vector<std::string> urls;
    size_t next = 0;
    std::string trace;
    base::Callback<void()> onResult;
};

class Downloaders : public Requests {
protected:
    void Start(std::initializer_list<std::string_view> paths) {
        for (const auto path : paths) strategy->urls.push_back(server.Url(path));
        downloader->Start();
    }

    bool IsSampling() {
        Step();
        return services->FindComponent<Invocation>()->IsEnabled();
    }

    void AwaitSample(uint64_t currentBytes) {
        RunUntil([&] {
            downloader->CalcSpeed();
            return downloader->currentDownloadedBytes() == currentBytes;
        });
    }

    std::shared_ptr<ListStrategy> strategy = std::make_shared<ListStrategy>();
    std::unique_ptr<WebRequestDownloader> downloader = std::make_unique<WebRequestDownloader>(strategy);
};

TEST_F(Requests, TheQueueRetriesAFailureBeforeItGoesOn) {
    const auto hfr = HFR::Instance();
    hfr->onError = [&] {
        trace += '!';
        if (trace == "A!!") server.Serve("/late", "L");
    };
    for (const char* path : {"/a", "/late", "/b"}) Queue(path);
    hfr->StartService();
    RunUntil([&] { return trace.ends_with('B'); });
    EXPECT_EQ(trace, "A!!LB");
    EXPECT_EQ(hfr->CurrentProgress(), -1);
}

TEST_F(Requests, PausingLetsOnlyTheRequestInFlightFinish) {
    const auto hfr = HFR::Instance();
    for (const char* path : {"/slow", "/b"}) Queue(path);
    hfr->StartService();
    AwaitStall();
    EXPECT_EQ(hfr->CurrentProgress(), 0);
    hfr->Pause();
    server.Release();
    Settle();
    Step(3);
    Settle();
    EXPECT_EQ(trace, "S");
    hfr->Resume();
    RunUntil([&] { return trace == "SB"; });
}

TEST_F(Requests, RestartingDuringARequestNeitherOverlapsNorRetriesIt) {
    const auto hfr = HFR::Instance();
    hfr->onError = [&] { trace += '!'; };
    server.Answer("/slow", {.status = 500, .stall = true});
    for (const char* path : {"/slow", "/b"}) Queue(path);
    hfr->StartService();
    AwaitStall();
    hfr->StopService();
    Queue("/a");
    hfr->StartService();
    Step(3);
    server.Release();
    RunUntil([&] { return trace.size() == 2; });
    EXPECT_EQ(trace, "!A");
    EXPECT_THAT(server.Paths(), ElementsAre("/slow", "/a"));
}

TEST_F(Requests, PostSendsPairsInOrderAndNothingForAnOddCount) {
    EXPECT_FALSE(HttpRequest::Post(server.Url("/a"), {"a", "1", "b"}));
    HttpRequest::Post(server.Url("/a"), {"b", "1&", "a", "中"});
    Settle();
    ASSERT_EQ(server.RequestCount(), 1);
    EXPECT_EQ(server.Requests()[0].body, "b=1%26&a=%E4%B8%AD");
}

TEST_F(Requests, FileSizeNeedsNoFrames) {
    server.Serve("/five", "12345");
    server.Answer("/unsized", {.body = "12345", .chunked = true});
    EXPECT_EQ(HttpRequest::GetFileSize(server.Url("/five")), 5);
    EXPECT_EQ(HttpRequest::GetFileSize(server.Url("/unsized")), 0);
    EXPECT_THROW((void)HttpRequest::GetFileSize(server.Url("/missing")), engine::net::WebError);
}

TEST_F(Requests, OnlyAFlawlessCertificateIsAccepted) {
    EXPECT_TRUE(FrameworkLib::Setup());
    for (const auto certificate : {TestServer::Certificate::Valid, TestServer::Certificate::WrongName}) {
        TestServer secure(certificate);
        secure.Serve("/", "x");
        const auto request = HttpRequest::Get(secure.Url("/"));
        Settle();
        EXPECT_EQ(request.Succeeded(), certificate == TestServer::Certificate::Valid);
    }
}

TEST_F(Requests, ABodyPastItsCeilingFailsInWordsThatNameItsSetting) {
    const BodyCeiling ceiling{"A test body", "ceilings.test", 4};
    server.Serve("/five", "12345");
    server.Answer("/inflating", {.body = "12345", .gzip = true});
    server.Answer("/unannounced", {.body = "12345", .chunked = true});
    const auto run = [&](engine::net::WebRequest request) {
        request.Send();
        RunUntil([&] { return request.IsDone(); });
        return request;
    };
    const auto get = [&](std::string_view path) { return engine::net::WebRequest::Get(server.Url(path)); };
    const std::string ceilingText = "A test body is larger than its ceiling of 4 bytes (ceilings.test)";
    EXPECT_EQ(ceiling.Text(), ceilingText);

    for (const char* path : {"/five", "/inflating", "/unannounced"}) {
        const auto request = run(ceiling.On(get(path)));
        EXPECT_TRUE(ceiling.Stopped(request)) << path;
        EXPECT_EQ(ceiling.ErrorOf(request), ceilingText) << path;
    }
    // Other failures keep their own words, and other ceilings are not this one.
    const auto missing = run(ceiling.On(get("/missing")));
    EXPECT_FALSE(ceiling.Stopped(missing));
    EXPECT_EQ(ceiling.ErrorOf(missing), missing.Error());
    EXPECT_TRUE(run(ceiling.On(get("/a"))).Succeeded());

    // A file's own length decides where its record gives one, however far off the ceiling is.
    const std::pair<int64_t, std::string> limits[] = {
        {5, ""}, {3, engine::net::BodyTooLargeText(3)}, {0, ceilingText}, {-1, ceilingText}};
    for (const auto& [length, error] : limits) {
        const BodyLimit limit{length, &ceiling};
        auto request = get("/five");
        limit.On(request);
        EXPECT_EQ(limit.ErrorOf(run(request)), error) << length;
    }
}

TEST_F(Downloaders, EachAddressIsReportedOnceAndTheCountersEndAtZero) {
    downloader = std::make_unique<WebClientDownloader>(strategy);
    Start({"/a", "/missing", "/b"});
    EXPECT_TRUE(IsSampling());
    RunUntil([&] { return strategy->trace.ends_with('>'); });
    EXPECT_EQ(strategy->trace, "<A!B>");
    EXPECT_EQ(downloader->downloadedBytes(), 0U);
    EXPECT_FALSE(IsSampling());
}

TEST_F(Downloaders, SpeedCountsNewBytesAndDoesNotWrapAfterAFailure) {
    server.Answer("/broken", {.body = std::string(900, 'x'), .stallAfter = 400, .cutAfter = 500});
    Start({"/a", "/broken", "/slow"});
    Invocation::Cancel();
    AwaitSample(400);
    EXPECT_EQ(downloader->downloadedBytes(), 1U);
    EXPECT_GT(downloader->speed(), 0U);
    downloader->CalcSpeed();
    EXPECT_EQ(downloader->speed(), 0U);

    server.Release();
    RunUntil([&] { return strategy->trace.size() >= 3; });
    downloader->CalcSpeed();
    EXPECT_EQ(downloader->speed(), 0U);
}

TEST_F(Downloaders, StoppingEndsTheTransferInFlight) {
    Start({"/slow", "/a"});
    AwaitStall();
    downloader->Stop();
    EXPECT_FALSE(engine::Loop::IsAwaitingBackgroundWork());
    EXPECT_FALSE(IsSampling());
    EXPECT_EQ(strategy->trace, "<");
}

TEST_F(Downloaders, HoweverARunEndsItsTimerEndsAndTheStrategyHearsNoMore) {
    const base::Callback<void()> endings[] = {
        [&] { downloader->Stop(); },
        [&] { downloader.reset(); },
        [] { throw base::IoError("on purpose"); },
    };
    for (const auto& ending : endings) {
        strategy = std::make_shared<ListStrategy>();
        strategy->onResult = ending;
        downloader = std::make_unique<WebRequestDownloader>(strategy);
        Start({"/missing", "/a"});
        Settle();
        EXPECT_FALSE(IsSampling());
        EXPECT_EQ(strategy->trace, "<!");
    }
    EXPECT_EQ(TakeExceptions().size(), 1U);
    EXPECT_EQ(server.RequestCount("/a"), 0);

    strategy->urls.clear();
    strategy->next = 0;
    Start({"/slow"});
    AwaitStall();
    for (const auto& host : engine::LoadedObjects<Framework::Empty>()) engine::DestroyImmediate(&host->Owner());
    EXPECT_FALSE(IsSampling());
    EXPECT_FALSE(engine::Loop::IsAwaitingBackgroundWork());
}

}  // namespace
}  // namespace lumbra
