/*
 * Drives WebRequest and HttpClient against a local scripted server and checks results, limits,
 * aborts, connection reuse and the hand-over of bodies. A test scripts replies by path, starts
 * requests, and runs the loop until the server or a request reaches a wanted state. Replies that
 * stall stay open until server.Release(), so a test can look at requests in flight and move the
 * network clock with Network::SkipTime instead of waiting. Transfers run on the network thread,
 * while handlers and consumers run on the main thread's frames or on the pool. The last test calls
 * HostOf alone, without server or engine.
 */
#include "engine/net/web_request.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gmock/gmock.h>

#include "base/crypto/digest.h"
#include "base/files/files.h"
#include "engine/loop/loop.h"
#include "engine/net/download_handler.h"
#include "engine/net/http_client.h"
#include "engine/net/network.h"
#include "engine/net/url.h"
#include "support/base/file_faults.h"
#include "support/engine/engine_test.h"
#include "support/engine/test_server.h"

namespace engine::net {
namespace {

using support::Reply;
using support::TestServer;
using testing::HasSubstr;

// The pattern repeats after 251 bytes, a prime, so it never lines up with blocks of a power of
// two: offset 0 holds 0, offset 256 holds 5. A block that is lost, doubled or shifted by such a
// size therefore changes the content.
std::string Bytes(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

/// Nanoseconds that the network thread has run.
uint64_t NetworkThreadTime() {
    // Linux lists the threads of the process here, one directory each, and comm holds the thread's
    // name.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name != "network") continue;
        uint64_t ran = 0;
        // The first number in schedstat is the time on the CPU, so one extraction is enough.
        // ADD_FAILURE is used because the fatal assertions cannot stand in a function that returns
        // a value.
        if (!(std::ifstream(task.path() / "schedstat") >> ran)) ADD_FAILURE() << "no time of the network thread";
        return ran;
    }
    ADD_FAILURE() << "no network thread";
    return 0;
}

// Records what a handler is given. The thread passed here must be the one passed to SetHandler,
// since OnBlock compares it with the thread it is called on.
struct Collector : DownloadHandler {
    explicit Collector(HandlerThread thread = HandlerThread::Main) : thread(thread) {}

    // Accepts even a failed head, so that the refusal comes from OnBlock, which judges the head
    // stored here.
    bool OnHead(const ResponseHead& given) override {
        head = given;
        return true;
    }
    bool OnBlock(std::string_view block) override {
        EXPECT_EQ(Loop::IsMainThread(), thread == HandlerThread::Main);
        // Returns at once unless held is true. Whoever clears held must also notify, or a waiting
        // block sleeps on. Holding a handler of the main thread would block the loop itself.
        held.wait(true);
        // Turns away the page of a failed answer, so body holds bytes of successful answers alone.
        if (!head.IsSuccess()) return false;
        body += block;
        return true;
    }
    void OnComplete() override { ++completions; }

    const HandlerThread thread;
    /// Keeps a handler on the pool in its next block.
    std::atomic<bool> held = false;
    ResponseHead head;
    std::string body;
    // Atomic because a handler on the pool counts there while the test reads on the main thread.
    // The head and the body are plain, so tests read them after the request has ended.
    std::atomic<int> completions = 0;
};

class WebRequestTest : public support::EngineTest {
protected:
    // Sends the request if that has not happened yet and runs the loop until it ends. Copies of a
    // WebRequest share one state, so a test may pass its request here and then read its own copy.
    static WebRequest Run(WebRequest request) {
        Await(AsTask(request));
        return request;
    }
    WebRequest Get(std::string_view path) const { return WebRequest::Get(server.Url(path)); }
    // Waits for a count of exactly one, so it suits tests with a single stalled request.
    void AwaitStall() {
        RunUntil([this] { return server.StalledCount() == 1; });
    }

    TestServer server;
};

TEST_F(WebRequestTest, SendsWhatItWasGiven) {
    // The body opens with the UTF-8 byte order mark, which Text() must leave out: the test expects
    // "ok".
    server.Answer("/*", {.body = "\xEF\xBB\xBFok", .headers = {{"X-Answer", "yes"}}});

    const auto withHeaders = [this] {
        // Header names match without regard to case. The later z replaces Z where it stood, ahead
        // of A, with the new spelling and value, and the empty A is still sent.
        return Get("/a b/中%41?q=1").SetHeader("Z", "old").SetHeader("A", "").SetHeader("z", "new");
    };
    const auto get = Run(withHeaders());
    // The lines of one request serve the next only if it has the same headers.
    Run(Get("/plain"));
    Run(withHeaders());
    Run(WebRequest::PostForm(server.Url("/form"), {{"b", "1&2"}, {"a", "é"}}));
    Run(WebRequest::Put(server.Url("/put"), Bytes(2'000'000)));
    Run(WebRequest::Post(server.Url("/empty")));

    EXPECT_EQ(get.Error(), "");
    EXPECT_EQ(get.Text(), "ok");
    EXPECT_EQ(get.ResponseHeader("x-answer"), "yes");
    const auto seen = server.Requests();
    // Fatal, because the checks below index into the list.
    ASSERT_EQ(seen.size(), 6);
    // The space and the 中 are escaped, but the %41 that is already there is neither decoded nor
    // escaped again as %2541.
    EXPECT_EQ(seen[0].target, "/a%20b/%E4%B8%AD%41?q=1");
    EXPECT_EQ(seen[1].target, "/plain");
    // The request's own fields come last in the head, so the last two show both their order and
    // the replacement.
    EXPECT_EQ(Fields(seen[0].headers.end() - 2, seen[0].headers.end()), (Fields{{"z", "new"}, {"A", ""}}));
    EXPECT_EQ(seen[1].Header("z"), std::nullopt);
    EXPECT_EQ(seen[1].Header("A"), std::nullopt);
    EXPECT_EQ(seen[2].headers, seen[0].headers);
    // Fields keep the order they were given in, and the & inside a value becomes %26 so that it
    // does not split the pair.
    EXPECT_EQ(seen[3].body, "b=1%262&a=%C3%A9");
    EXPECT_EQ(seen[3].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[4].method, "PUT");
    // Compared inside EXPECT_TRUE, a mismatch prints just false instead of two bodies of 2,000,000
    // bytes.
    EXPECT_TRUE(seen[4].body == Bytes(2'000'000));
    EXPECT_EQ(seen[5].method, "POST");
    // Six requests in a row share one connection, so each body was read to its end before the next
    // request was sent.
    EXPECT_EQ(server.ConnectionCount(), 1);
    // The line break would end the field and start another one, B: 2, so SetHeader itself throws
    // before anything is sent.
    EXPECT_THROW(Get("/").SetHeader("A", "1\r\nB: 2"), base::ArgumentError);
}

TEST_F(WebRequestTest, JudgesEveryKindOfAnswer) {
    using enum WebResult;
    const auto body = Bytes(300'000);
    server.Serve("/good", body);
    // A readable local file. If a redirect from http to file were followed, the request would
    // succeed with the body "local".
    const auto secret = "file://" + data.Write("secret", "local");
    // An answer with a bad status is a ProtocolError and keeps its page; "nowhere" counts as one
    // because its 302 names no target. A transfer that breaks, or a body that cannot be decoded,
    // leaves no body at all. "garbled" announces gzip but sends plain bytes.
    const struct {
        const char* name;
        Reply reply;
        WebResult result;
        std::string body;
    } cases[] = {
        {"empty", {}, Success, ""},
        {"gzip", {.body = body, .gzip = true}, Success, body},
        {"chunked", {.body = body, .chunked = true}, Success, body},
        {"redirect", Reply::Redirect("/good"), Success, body},
        {"missing", {.status = 404, .body = "page"}, ProtocolError, "page"},
        {"nowhere", {.status = 302, .body = "page"}, ProtocolError, "page"},
        {"cut", {.body = body, .cutAfter = 1000}, ConnectionError, ""},
        {"cut-chunks", {.body = body, .chunked = true, .cutAfter = 1000}, ConnectionError, ""},
        {"reset", {.body = body, .resetAfter = 1000}, ConnectionError, ""},
        {"garbled", {.body = body, .headers = {{"Content-Encoding", "gzip"}}}, DataProcessingError, ""},
        {"loop", Reply::Redirect("/loop"), ConnectionError, ""},
        {"local", Reply::Redirect(secret), ConnectionError, ""},
    };
    for (const auto& each : cases) {
        // Offering the body must change neither the result nor the bytes, so each case runs both
        // ways.
        for (const bool offers : {false, true}) {
            SCOPED_TRACE(std::string(each.name) + (offers ? ", offered" : ""));
            const auto path = std::string("/") + each.name;
            // The path comes from the case's name, which is what makes "loop" redirect to itself.
            server.Answer(path, each.reply);
            auto request = Get(path);
            if (offers) request.OfferBody();
            Run(request);
            EXPECT_EQ(request.Result(), each.result) << request.Error();
            EXPECT_EQ(request.Error().empty(), each.result == Success);
            EXPECT_TRUE(request.Body() == each.body);
        }
    }

    // An offered body is checked where it waits, or given back whole; one that nobody takes leaves with its request.
    auto offered = Run(Get("/good").OfferBody());
    // MD5 works on blocks of 64 bytes, so the bound counts whole blocks: 300,000 bytes hold 4,687
    // of them, or 299,968 bytes, and the last 32 are left out.
    EXPECT_GE(base::Md5Stream::WaitingInAll(), body.size() / 64 * 64) << "the body waits in the lanes";
    // The digest has to come before TakeBody, which leaves the request with an empty body.
    EXPECT_EQ(base::Md5HexInLanes(offered.Body()), base::Md5Hex(body));
    EXPECT_TRUE(offered.TakeBody() == body);
    EXPECT_EQ(offered.Body(), "");
    const base::OfferedBytes taken = Run(Get("/good").OfferBody()).TakeOfferedBody();
    EXPECT_EQ(base::Md5HexInLanes(taken.Bytes()), base::Md5Hex(body));
    EXPECT_EQ(Run(WebRequest::Get("file://" + data.Write("held", body)).OfferBody()).TakeOfferedBody().Bytes(), body);
    // The request is dropped while its body is still on offer, so the offer must be withdrawn
    // before the memory goes.
    Run(Get("/good").OfferBody());
}

TEST_F(WebRequestTest, FailsWithoutAnAnswerInALaterFrame) {
    const support::RefusingPort dead;
    // The slash binds tighter than the plus, so the data directory is joined with the file name
    // first and the scheme is put in front of the result.
    for (const std::string& url : {dead.Url(),
                                   {},
                                   {"no url"},
                                   {"ftp://127.0.0.1/x"},
                                   {"http://mirror.example/"},
                                   "file://" + data / "missing",
                                   "jar:file://" + data / "missing!/assets/x"}) {
        SCOPED_TRACE(url);
        const auto request = WebRequest::Get(url).Send();
        // Even a malformed URL must not fail inside Send, so callers see one order of events:
        // first Send returns, then a later frame reports the end.
        EXPECT_FALSE(request.IsDone());
        EXPECT_EQ(Run(request).Result(), WebResult::ConnectionError);
        EXPECT_NE(request.Error(), "");
        // Without an HTTP answer the status stays 0, which tells these failures from a refusing
        // server.
        EXPECT_EQ(request.Status(), 0);
    }
}

TEST_F(WebRequestTest, ReadsFilesAndPackageEntries) {
    EXPECT_EQ(Run(WebRequest::Get("file://" + data.Write("100%41 #1", "plain"))).Body(), "plain");

    using namespace std::string_literals;
    // An archive that stores "zip" as "assets/a".
    const auto entry = "\0\0\0\0\0\0\0\0\x46\x95\x1D\x42\3\0\0\0\3\0\0\0\x08\0\0\0"s;
    // The s suffix keeps the zero bytes; a plain literal would end at its first one. Both records
    // of the entry repeat the same run of fields, so it is written once and they cannot disagree.
    auto package = "PK\3\4\x0A\0"s + entry + "assets/azip" + "PK\1\2\x0A\0\x0A\0"s + entry + std::string(14, '\0') +
                   "assets/a" + "PK\5\6\0\0\0\0\1\0\1\0\x36\0\0\0\x29\0\0\0\0\0"s;
    const auto root = "jar:file://" + data.Write("app", package) + "!/assets/";
    EXPECT_EQ(WebRequest::Get(root + "a").SendAndWait().Body(), "zip");
    EXPECT_FALSE(Run(WebRequest::Get(root + "b")).Succeeded());
    // Three bytes replace three, so sizes and offsets still fit and the stored checksum alone is
    // wrong. The path stays the same, so the read must also notice that the archive was rewritten.
    data.Write("app", package.replace(package.find("zip"), 3, "zap"));
    EXPECT_THAT(Run(WebRequest::Get(root + "a")).Error(), HasSubstr("CRC"));
}

TEST_F(WebRequestTest, RefusesABodyPastItsCeilingAfterDecoding) {
    // A mebibyte of zeros shrinks under gzip to far less than 64 KiB, so the "inflating" case
    // crosses its ceiling in the decoded bytes, not in those on the wire.
    const std::string zeros(1 << 20, '\0');
    const auto file = "file://" + data.Write("big", zeros);
    const struct {
        const char* name;
        Reply reply;
    } cases[] = {
        {"announced", {.body = zeros}},
        {"inflating", {.body = zeros, .gzip = true}},
        {"unannounced", {.body = zeros, .chunked = true}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        server.Answer(std::string("/") + each.name, each.reply);
        const auto request = Run(Get(std::string("/") + each.name).SetMaxBodySize(64 * 1024));
        EXPECT_EQ(request.Result(), WebResult::DataProcessingError);
        EXPECT_EQ(request.Error(), "The body is larger than its ceiling of 65536 bytes");
        // The count must stay within the ceiling as well: the block that would cross it is not
        // added.
        EXPECT_LE(request.ReceivedBytes(), 64 * 1024);
        EXPECT_TRUE(request.Body().empty());
    }
    // With a handler the bytes leave in blocks before the total is known, so the chunked reply may
    // deliver some, but never more than the ceiling.
    const auto collector = std::make_shared<Collector>();
    EXPECT_EQ(Run(Get("/unannounced").SetMaxBodySize(64 * 1024).SetHandler(collector)).Result(),
              WebResult::DataProcessingError);
    EXPECT_LE(collector->body.size(), 64 * 1024);
    EXPECT_EQ(Run(WebRequest::Get(file).SetMaxBodySize(1000)).Result(), WebResult::DataProcessingError);

    // The ceiling is inclusive: a body of exactly that many bytes passes, here both decoded and
    // from a file.
    EXPECT_TRUE(Run(Get("/inflating").SetMaxBodySize(zeros.size())).Body() == zeros);
    EXPECT_TRUE(Run(WebRequest::Get(file).SetMaxBodySize(zeros.size())).Succeeded());

    // A small ceiling also makes the receive buffer small; whatever the head, the body still arrives whole.
    const std::string letters = Bytes(200'000);
    // The first case pairs a header of 30,000 bytes with a ceiling of 1, so the head must not
    // count against the body. The last one is measured by its decoded size.
    const Reply exact[] = {
        {.body = "x", .headers = {{"X-Long", std::string(30'000, 'a')}}},
        {.body = letters.substr(0, 20'000)},
        {.body = letters, .chunked = true},
        {.body = letters, .gzip = true},
    };
    for (const Reply& reply : exact) {
        SCOPED_TRACE(reply.body.size());
        server.Answer("/exact", reply);
        const auto request = Run(Get("/exact").SetMaxBodySize(reply.body.size()));
        EXPECT_TRUE(request.Succeeded()) << request.Error();
        EXPECT_TRUE(request.Body() == reply.body);
    }
}

TEST_F(WebRequestTest, ShowsProgressInFlightAndFinishesUnwatched) {
    server.Answer("/slow", {.body = Bytes(4000), .stallAfter = 1000});
    const auto request = Get("/slow").Send();
    // 1,000 of 4,000 bytes is 0.25, which a float holds exactly, so comparing with == is sound.
    RunUntil([&] { return request.Progress() == 0.25f; });
    EXPECT_EQ(request.ReceivedBytes(), 1000);
    EXPECT_EQ(request.Status(), 200);

    // The temporary request is gone at the end of this statement, yet it must still reach the
    // server.
    WebRequest::Post(server.Url("/report"), "text").Send();
    // Has to come before Settle, since /slow cannot finish while the server holds it.
    server.Release();
    Settle();
    EXPECT_EQ(request.Progress(), 1);
    EXPECT_EQ(server.RequestCount("/report"), 1);
}

TEST_F(WebRequestTest, TimesOutAsAWholeOrWhenIdle) {
    server.Answer("/silent", {.stall = true});
    server.Answer("/stuck", {.body = "half and half", .stallAfter = 4});
    // One request limits its whole duration, one the gap between bytes, and the third has no limit
    // and shows that the skips themselves end nothing.
    const auto whole = Get("/silent").SetTimeout(1000).Send();
    const auto idle = Get("/stuck").SetIdleTimeout(3000).Send();
    const auto patient = Get("/silent").Send();
    // Waits until the four bytes are in, so that the idle time is counted from them and not from
    // the sending.
    RunUntil([&] { return server.StalledCount() == 3 && idle.ReceivedBytes() == 4; });

    // 2,000 is past the whole limit of 1,000 but short of the idle limit of 3,000. The second skip
    // brings the silence to 4,000 and ends the idle one too.
    Network::SkipTime(2000);
    EXPECT_EQ(StateOf(Run(whole)), RequestState::TimedOut);
    EXPECT_EQ(whole.Status(), 0);
    EXPECT_FALSE(idle.IsDone());
    Network::SkipTime(2000);
    EXPECT_TRUE(Run(idle).TimedOut());
    server.Release();
    EXPECT_TRUE(Run(patient).Succeeded());
}

// Only the body counts, from the sending on; a window that brought the floor is followed by one that must bring it
// anew.
TEST_F(WebRequestTest, FailsAsTooSlowOnceAWindowBringsLessOfTheBodyThanItsFloor) {
    server.Answer("/silent", {.stall = true});
    server.Answer("/head", {.body = Bytes(1000), .stallAfter = 0});
    server.Answer("/drip", {.body = Bytes(1000), .dripEvery = 60});
    server.Answer("/burst", {.body = Bytes(1000), .dripEvery = 200});
    // Asks for at least 100 bytes of body in each window of 10 seconds.
    const auto floored = [&](std::string_view path) { return Get(path).SetBodyFloor(100, 10).Send(); };
    const WebRequest silent = floored("/silent"), head = floored("/head"), drip = floored("/drip");
    const WebRequest burst = floored("/burst"), unfloored = Get("/head").Send();
    RunUntil([&] {
        // All five count as stalled, the dripping ones between their pieces. Waiting for the exact
        // byte counts fixes what the first window holds: 60 bytes for drip, 200 for burst.
        return server.StalledCount() == 5 && head.Status() == 200 && drip.ReceivedBytes() == 60 &&
               burst.ReceivedBytes() == 200;
    });

    // Ends one window but not a second. Silent, head and drip stay under 100 bytes, while burst
    // has met its floor with 200.
    Network::SkipTime(11);
    for (const auto& [request, text] : {std::pair{silent, "too slow: 0 bytes in 10 s"},
                                        {head, "too slow: 0 bytes in 10 s"},
                                        {drip, "too slow: 60 bytes in 10 s"}}) {
        Run(request);
        EXPECT_EQ(request.Result(), WebResult::ConnectionError) << request.Url();
        EXPECT_EQ(request.Error(), text);
        EXPECT_TRUE(request.WasTooSlow());
        EXPECT_FALSE(request.TimedOut());
    }
    // The status that had arrived is kept although the result is a ConnectionError.
    EXPECT_EQ(head.Status(), 200);
    EXPECT_FALSE(burst.IsDone());
    // The 200 bytes of the first window do not carry over, so burst now fails with 0.
    Network::SkipTime(11);
    EXPECT_EQ(Run(burst).Error(), "too slow: 0 bytes in 10 s");
    server.Release();
    EXPECT_TRUE(Run(unfloored).Succeeded());
    EXPECT_FALSE(unfloored.WasTooSlow());
}

// After a connection is reused and while a socket waits, nothing is due, so the thread must not turn.
TEST_F(WebRequestTest, SleepsWhileNothingIsDue) {
    server.Answer("/silent", {.stall = true});
    server.Serve("/a", "a");
    // The second round goes out on the connection kept from the first, which sets up the reused
    // state before the measurement.
    for (int round = 0; round < 2; ++round) EXPECT_TRUE(Run(Get("/a")).Succeeded());
    const auto waiting = Get("/silent").Send();
    AwaitStall();
    const uint64_t ranBefore = NetworkThreadTime();
    const auto began = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Measured rather than taken as 300 ms, since sleep_for may run longer. The thread may use a
    // tenth of that, about 30 ms, while a loop that polls without pause would use nearly all of
    // it.
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - began);
    EXPECT_LT(NetworkThreadTime() - ranBefore, static_cast<uint64_t>(elapsed.count()) / 10);
    server.Release();
    EXPECT_TRUE(Run(waiting).Succeeded());
}

TEST_F(WebRequestTest, IsAbortedByHandByItsRoutineAndByTheShutDown) {
    server.Answer("/silent", {.stall = true});
    const auto early = Get("/early");
    // Aborted before it was sent, so it must end without reaching the server, which the last line
    // of the test confirms.
    early.Abort();
    EXPECT_EQ(StateOf(Run(early)), RequestState::Aborted);

    const auto byHand = Get("/silent"), byRoutine = Get("/silent"), byShutDown = Get("/silent").Send();
    // Starting the routine sends the request it waits for, so all three arrive at the server
    // although just one was sent by hand.
    const auto waiter = StartDetached(AsTask(byHand));
    const auto stopped = StartDetached(AsTask(byRoutine));
    RunUntil([this] { return server.StalledCount() == 3; });
    byHand.Abort();
    // Stopping a routine has to abort the request it awaits; otherwise the transfer would go on
    // with nobody left to take it.
    stopped.Stop();
    Step();
    EXPECT_FALSE(waiter.IsRunning());
    EXPECT_TRUE(byRoutine.WasAborted());

    // Ends the engine with a request in flight and starts it again. The request that follows shows
    // that the network works anew.
    Restart();
    EXPECT_TRUE(byShutDown.WasAborted());
    EXPECT_EQ(Run(Get("/after")).Status(), 404);
    EXPECT_EQ(server.RequestCount("/early"), 0);
}

TEST_F(WebRequestTest, CarriesThirtyAtOnceAndKeepsTheirConnections) {
    // Each reply echoes its path, so an answer handed to the wrong request shows up in the body.
    server.Route("/*", [](const auto& request) { return Reply{.body = request.path, .stall = true}; });
    for (int round = 0; round < 2; ++round) {
        // Release at the end of a round lets stalled replies through, so the server has to hold
        // again before the next round.
        server.Hold();
        std::vector<WebRequest> requests;
        for (int i = 0; i < 30; ++i) requests.push_back(Get("/" + std::to_string(i)).Send());
        RunUntil([this] { return server.StalledCount() == 30; });
        server.Release();
        for (int i = 0; i < 30; ++i) EXPECT_EQ(Run(requests[i]).Body(), "/" + std::to_string(i));
    }
    EXPECT_EQ(server.PeakConcurrency(), 30);
    // Sixty requests went over thirty connections, so the second round opened none of its own.
    EXPECT_EQ(server.ConnectionCount(), 30);

    server.Stop();
    EXPECT_EQ(Run(Get("/down")).Result(), WebResult::ConnectionError);
    // The connections kept from before are dead by now, and the request must get through all the
    // same. The last Release still applies, so its reply does not stall.
    server.Start();
    EXPECT_TRUE(Run(Get("/up")).Succeeded());
}

TEST_F(WebRequestTest, ChecksCertificates) {
    using enum TestServer::Certificate;
    for (const auto certificate : {WrongName, Untrusted}) {
        const TestServer impostor(certificate);
        EXPECT_THAT(Run(WebRequest::Get(impostor.Url("/"))).Error(), HasSubstr("certificate"));
        // The handshake fails first, so no request, with its path and headers, is sent to a server
        // that did not prove its name.
        EXPECT_EQ(impostor.RequestCount(), 0);
    }

    TestServer secure(Valid);
    secure.Serve("/", "secret");
    // Kept in a variable because the same check has to be passed again to remove it. Returning
    // false refuses even a valid certificate.
    const CertificateCheck refuse = [](std::string_view, CertificateErrors) { return false; };
    Network::AddCertificateCheck(refuse);
    EXPECT_FALSE(Run(WebRequest::Get(secure.Url("/"))).Succeeded());
    EXPECT_EQ(secure.RequestCount(), 0);
    // The check belongs to Network, not to one request, so leaving it in would refuse the next
    // request as well.
    Network::RemoveCertificateCheck(refuse);
    EXPECT_EQ(Run(WebRequest::Get(secure.Url("/"))).Body(), "secret");
}

TEST_F(WebRequestTest, WaitsForAHandlerThatFallsBehind) {
    const auto body = Bytes(40 << 20);
    server.Serve("/large", body);
    const auto collector = std::make_shared<Collector>();
    const auto request = Get("/large").SetHandler(collector).Send();

    // No frame runs, so nothing is consumed while many other requests pass through the network thread.
    while (request.ReceivedBytes() < 4 << 20) Get("/other").SendAndWait();
    // The extra requests give the network thread many chances to read on. It must still stay below
    // 20 of the 40 MiB, so a slow handler holds back the transfer instead of filling memory.
    for (int i = 0; i < 200; ++i) Get("/other").SendAndWait();
    EXPECT_LT(request.ReceivedBytes(), body.size() / 2);

    EXPECT_TRUE(Run(request).Succeeded());
    EXPECT_EQ(collector->head.length, body.size());
    EXPECT_TRUE(collector->body == body);
    EXPECT_EQ(collector->completions, 1);
    // The blocks went to the handler, so the request keeps no copy.
    EXPECT_EQ(request.Body(), "");
}

TEST_F(WebRequestTest, CallsAHandlerOnThePoolInOrderAndEndsAfterItsLastCall) {
    const auto body = Bytes(40 << 20);
    server.Serve("/large", body);
    const auto collector = std::make_shared<Collector>(HandlerThread::Pool);
    // Set before Send, so that the first block is already held.
    collector->held = true;
    const auto request = Get("/large").SetHandler(collector, HandlerThread::Pool).Send();
    while (request.ReceivedBytes() < 4 << 20) Get("/other").SendAndWait();
    for (int i = 0; i < 200; ++i) Get("/other").SendAndWait();
    EXPECT_LT(request.ReceivedBytes(), body.size() / 2);

    collector->held = false;
    collector->held.notify_all();
    EXPECT_TRUE(Run(request).Succeeded());
    // Read right after the end of the request, so OnComplete must have returned before the request
    // counts as done.
    EXPECT_EQ(collector->completions, 1);
    EXPECT_TRUE(collector->body == body);

    server.Answer("/missing", {.status = 404, .body = "page"});
    const auto refused =
        Run(Get("/missing").SetHandler(std::make_shared<Collector>(HandlerThread::Pool), HandlerThread::Pool));
    EXPECT_EQ(refused.Result(), WebResult::ProtocolError);
    EXPECT_EQ(refused.Status(), 404);
}

TEST_F(WebRequestTest, GivesASoundBodyToItsConsumerOnThePoolAndEndsAfterIt) {
    const auto body = Bytes(100 << 10);
    server.Serve("/file", body);
    server.Answer("/missing", {.status = 404, .body = "page"});
    // Shared by the test and the consumer on the pool. The two plain members are written there and
    // read by the test after the request has ended.
    struct Consumed {
        std::atomic<bool> held = true;
        std::atomic<bool> isReturned = false;
        std::atomic<int> calls = 0;
        bool wasOnMainThread = false;
        std::string body;
    };
    const auto consumer = [](const std::shared_ptr<Consumed>& consumed) {
        // Captures the shared pointer by value, so its use count shows whether the request still
        // holds the consumer.
        return [consumed](std::string_view given) {
            ++consumed->calls;
            consumed->wasOnMainThread = Loop::IsMainThread();
            // Copied, because the view need not outlive the call.
            consumed->body = given;
            // Held on the pool only, where it keeps no frame from running.
            if (!consumed->wasOnMainThread) consumed->held.wait(true);
            consumed->isReturned = true;
        };
    };
    const auto release = [](Consumed& consumed) {
        consumed.held = false;
        consumed.held.notify_all();
    };

    for (const bool isOffered : {false, true}) {
        const auto consumed = std::make_shared<Consumed>();
        auto request = Get("/file").ConsumeBodyOnPool(consumer(consumed), Pool::Kind::InTurn);
        if (isOffered) request.OfferBody();
        request.Send();
        RunUntil([&] { return consumed->calls == 1; });
        // Three frames pass with the consumer still inside its call, so a request that ended
        // without waiting for it would be caught here.
        Step(3);
        EXPECT_FALSE(request.IsDone());
        release(*consumed);
        Run(request);
        EXPECT_TRUE(consumed->isReturned);
        EXPECT_TRUE(request.Succeeded());
        EXPECT_FALSE(consumed->wasOnMainThread);
        EXPECT_TRUE(consumed->body == body) << isOffered;
        EXPECT_TRUE(request.Body().empty());
        // The request lets its consumer go with the transfer's end.
        EXPECT_EQ(consumed.use_count(), 1);
    }

    const auto consumed = std::make_shared<Consumed>();
    // Released beforehand, so that a wrong call would be counted instead of blocking the pool.
    release(*consumed);
    const auto refused = Run(Get("/missing").ConsumeBodyOnPool(consumer(consumed)));
    EXPECT_EQ(refused.Result(), WebResult::ProtocolError);
    EXPECT_EQ(refused.Status(), 404);
    EXPECT_EQ(consumed->calls, 0);

    // Aborted while its consumer waits for its turn behind another job in turn.
    std::atomic<bool> isTurnHeld = true;
    // Takes the turn, so the consumer queued behind it cannot start. The job reads a local by
    // reference and has to finish before the test returns.
    Pool::Submit([&] { isTurnHeld.wait(true); }, nullptr, Pool::Kind::InTurn);
    const auto aborted = Get("/file").ConsumeBodyOnPool(consumer(consumed), Pool::Kind::InTurn).Send();
    RunUntil([&] { return aborted.ReceivedBytes() == body.size(); });
    // Time for the network thread to end the transfer and queue the consumer. Were it slower, the abort would come
    // first, and this case would pass without reaching the check of an aborted transfer.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    aborted.Abort();
    isTurnHeld = false;
    isTurnHeld.notify_all();
    Settle();
    // The whole body had arrived, yet the abort wins: the queued consumer is skipped when its turn
    // comes.
    EXPECT_TRUE(aborted.WasAborted());
    EXPECT_EQ(consumed->calls, 0);

    // The body goes to one of them.
    EXPECT_THROW(Get("/file").SetHandler(std::make_shared<Collector>()).ConsumeBodyOnPool(consumer(consumed)),
                 base::InvalidOperationError);
    EXPECT_THROW(Get("/file").ConsumeBodyOnPool(consumer(consumed)).SetHandler(std::make_shared<Collector>()),
                 base::InvalidOperationError);
    // Waiting synchronously is refused as well for a request whose body goes to a consumer on the
    // pool.
    EXPECT_THROW(Get("/file").ConsumeBodyOnPool(consumer(consumed)).SendAndWait(), base::InvalidOperationError);
}

TEST_F(WebRequestTest, KeepsTheStatusThatAHandlerRefuses) {
    server.Serve("/file", "0123");
    const auto collector = std::make_shared<Collector>();
    // The file has offsets 0 to 3, so a range from 4 lies past its end and the server answers 416.
    // The Accept-Encoding set here must not go out beside a range, whose offsets would then count
    // compressed bytes.
    const auto request =
        Run(Get("/file").SetHeader("Range", "bytes=4-").SetHeader("Accept-Encoding", "gzip").SetHandler(collector));
    EXPECT_EQ(request.Result(), WebResult::ProtocolError);
    EXPECT_EQ(request.Status(), 416);
    EXPECT_EQ(collector->completions, 0);
    EXPECT_FALSE(server.Requests()[0].Header("Accept-Encoding"));
}

TEST_F(WebRequestTest, FailsWhenAHandlerThrowsOnEitherThread) {
    // Throws on the first block. The message becomes the request's error, the status received
    // stays, and OnComplete is not called.
    struct Thrower : Collector {
        using Collector::Collector;
        bool OnBlock(std::string_view) override { throw std::runtime_error("The disk is full"); }
    };
    server.Serve("/file", "0123");
    for (const HandlerThread thread : {HandlerThread::Main, HandlerThread::Pool}) {
        const auto thrower = std::make_shared<Thrower>(thread);
        const auto request = Run(Get("/file").SetHandler(thrower, thread));
        EXPECT_EQ(request.Result(), WebResult::DataProcessingError);
        EXPECT_EQ(request.Error(), "The disk is full");
        EXPECT_EQ(request.Status(), 200);
        EXPECT_EQ(thrower->completions, 0);
    }
}

TEST_F(WebRequestTest, AppendsOnlyWhatContinuesAFile) {
    const auto path = data / "part";
    // Resets the file to "012" and asks for the rest from offset 3. The file is read while the
    // handler still exists, so its bytes must be written by the end of the request.
    const auto resume = [&](Reply reply) {
        data.Write("part", "012");
        server.Answer("/file", std::move(reply));
        const auto handler = std::make_shared<AppendingFileHandler>(path);
        const bool succeeded = Run(Get("/file").SetHeader("Range", "bytes=3-").SetHandler(handler)).Succeeded();
        return std::pair(succeeded, base::ReadFile(path));
    };
    using Result = std::pair<bool, std::string>;
    EXPECT_EQ(resume({.body = "0123456"}), Result(true, "0123456"));
    // The server sends all seven bytes despite the range, so the old content must be replaced;
    // appending would give "0120123456".
    EXPECT_EQ(resume({.body = "0123456", .ignoreRange = true}), Result(true, "0123456"));
    // Two bytes of the rest, "34", arrive before the cut and stay, so a later try can go on from
    // offset 5.
    EXPECT_EQ(resume({.body = "0123456", .cutAfter = 2}), Result(false, "01234"));
    EXPECT_EQ(resume({.status = 404, .body = "page"}), Result(false, "012"));
    // This answer starts at offset 5 while the file ends at 3. Appending would hide the gap, so
    // the file is left alone.
    EXPECT_EQ(resume({.status = 206, .body = "56", .headers = {{"Content-Range", "bytes 5-6/7"}}}),
              Result(false, "012"));
    support::FileFaults faults;
    faults.FailAll();
    EXPECT_FALSE(resume({.body = "0123456"}).first);
}

TEST_F(WebRequestTest, TheClientThrowsWhatIsNotAnAnswer) {
    const HttpClient client{.defaultHeaders = {{"User-Agent", "test"}}};
    server.Serve("/file", "12345");
    server.Answer("/silent", {.stall = true});

    // Get hands back a 404 as a finished answer, whereas Head throws for the same path.
    const auto missing = Await(client.Get(server.Url("/missing")));
    EXPECT_EQ(StateOf(missing), RequestState::Finished);
    EXPECT_EQ(StatusName(missing.Status()), "NotFound");
    EXPECT_EQ(server.Requests()[0].Header("User-Agent"), "test");
    EXPECT_EQ(client.Head(server.Url("/file")).ResponseHeader("Content-Length"), "5");
    EXPECT_THROW((void)client.Head(server.Url("/missing")), WebError);
    EXPECT_THROW((void)client.NewRequest("mirror/file"), base::FormatError);
    EXPECT_THROW(Await(client.Get(support::RefusingPort().Url())), WebError);

    const CancelSource source;
    // Spawned, so that it is in flight at the server before the cancel. Awaiting it then throws
    // CancelledError, not WebError.
    const auto cancelled = Spawn(client.Get(server.Url("/silent"), source.Token()));
    AwaitStall();
    source.Cancel();
    EXPECT_THROW(Await(cancelled), base::CancelledError);
}

// It remembers the answer for the last scheme and authority, so the cases take turns between them.
TEST(HostOf, AnswersForEachAuthorityWhateverFollowsIt) {
    // The ftp case follows an http one with the same authority, so a memory that ignored the
    // scheme would wrongly answer a.example. A port above 65535 gives no host, and an IPv6 host
    // keeps its brackets.
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"http://a.example/x", "a.example"},      {"http://a.example/x y/é%zz/../[1]#f?q=1", "a.example"},
        {"http://b.example:8080?x", "b.example"}, {"http://a.example", "a.example"},
        {"ftp://a.example/x", std::nullopt},      {"http://a.example:99999/x", std::nullopt},
        {"https://127.0.0.1/a\\b", "127.0.0.1"},  {"http://a.example#f/x", "a.example"},
        {"http:/a.example/x", "a.example"},       {"http:/a.example/x?r=http://b.example/y", "a.example"},
        {"a:b://c.example/x", std::nullopt},      {"http://[::1]:80/x", "[::1]"},
        {"http://a b/x", std::nullopt},           {"", std::nullopt},
    };
    // The second pass asks the first case again right after the empty URL, and finds the memory
    // filled by other cases.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [url, host] : cases) EXPECT_EQ(HostOf(url), host) << url;
    }
}

}  // namespace
}  // namespace engine::net
