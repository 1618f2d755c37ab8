#include <algorithm>
#include <thread>

#include <gmock/gmock.h>

#include "base/crypto/digest.h"
#include "base/exception.h"
#include "base/files/files.h"
#include "base/json.h"
#include "base/scope_guard.h"
#include "base/text/strings.h"
#include "engine/loop/time.h"
#include "engine/net/network.h"
#include "framework/log/zorv_log.h"
#include "patch/records/record_writer.h"
#include "patch/transfer/download_service.h"
#include "patch/transfer/fetch.h"
#include "patch/transfer/semaphore_impls.h"
#include "patch/transfer/stream.h"
#include "support/base/file_faults.h"
#include "support/framework/framework_test.h"
#include "support/patch/patch_mirror.h"

namespace lumbra::PatchDownloader {
namespace {

using testing::ElementsAre;
using testing::Pair;

class PatchTransfer : public support::FrameworkTest {
protected:
    /// Whether an entry of the daily log says so.
    [[nodiscard]] int LogCount(std::string_view part) const {
        ZORVLog::Flush();
        const auto entries = LogEntries();
        return static_cast<int>(std::ranges::count_if(
            entries, [&](const base::Json& entry) { return base::Contains(entry.dump(), part); }));
    }
    [[nodiscard]] bool LogHas(std::string_view part) const { return LogCount(part) > 0; }

    support::TempFolder out;
};

template <class Impl>
void CheckCounter() {
    EXPECT_THROW(Impl(0, 0), base::OutOfRangeError);
    Impl counter(1, 1);
    EXPECT_THROW(counter.Release(), base::InvalidOperationError);
    EXPECT_TRUE(counter.WaitOne(0));
    EXPECT_FALSE(counter.WaitOne(1));

    std::thread served([&] { counter.WaitOne(); });
    counter.Release();
    served.join();
    const auto waitInVain = [&] { EXPECT_THROW(counter.WaitOne(), base::InvalidOperationError); };
    const std::jthread first(waitInVain), second(waitInVain);
    counter.Dispose();
    counter.Release();
}

TEST(PatchSemaphoreImpls, CountAndWakeTheirWaitersWhenDisposed) {
    CheckCounter<SemaphoreSlimImpl>();
    CheckCounter<WindowsSemaphoreImpl>();
}

Task<> Enter(CrossPlatformSemaphore semaphore, int number, std::vector<int>& entered) {
    co_await semaphore.WaitCoroutine();
    entered.push_back(number);
}

TEST_F(PatchTransfer, RoutinesGetPermitsInOrderAndAStoppedOneLosesNone) {
    const CrossPlatformSemaphore semaphore(2, 2);
    std::vector<int> entered;
    engine::RoutineHost host;
    std::vector<engine::Routine> routines;
    for (int i = 0; i < 5; ++i) routines.push_back(host.Start(Enter(semaphore, i, entered)));
    Settle();
    EXPECT_THAT(entered, ElementsAre(0, 1));

    semaphore.Release();
    routines[2].Stop();
    Settle();
    EXPECT_THAT(entered, ElementsAre(0, 1, 3));
    std::thread([&] { semaphore.Release(); }).join();
    Settle();
    EXPECT_THAT(entered, ElementsAre(0, 1, 3, 4));

    const engine::CancelSource cancel;
    const auto cancelled = engine::Spawn(semaphore.Acquire(cancel.Token()));
    const auto first = engine::Spawn(semaphore.Acquire());
    const auto second = engine::Spawn(semaphore.WaitAsync());
    cancel.Cancel();
    EXPECT_THROW(static_cast<void>(Await(cancelled)), base::CancelledError);
    Settle();
    semaphore.Dispose();
    EXPECT_FALSE(Await(first));
    EXPECT_THROW(Await(second), base::InvalidOperationError);
}

TEST_F(PatchTransfer, AManifestComesFromTheFirstCandidateThatServesOne) {
    support::PatchMirror bad;
    bad.server.Answer(bad.ManifestPath(12), {.stall = true});
    bad.server.Serve("/newProd/patches/dev/Android/patch/12/*", "<html>Sign in</html>");
    support::PatchMirror good("Android", "patch");
    good.Publish(12, {{"a", "A"}});
    const auto service = services->AddComponent<DownloadService>();
    service->UpdateCdnSources({{" " + bad.Base(), bad.Base(), "", good.Base()}});

    const auto fetched = engine::Spawn(service->FetchManifest("Android", 12, out / "new"));
    RunUntil([&] { return bad.server.StalledCount() == 1; });
    engine::net::Network::SkipTime(5);
    EXPECT_TRUE(Await(fetched));
    EXPECT_EQ(bad.server.RequestCount() + good.server.RequestCount(), 4);
    EXPECT_TRUE(ConsoleHas("❌ HTTP 0: " + bad.Base()));
    EXPECT_TRUE(ConsoleHas("❌ HTTP 404: " + good.Base()));
    const support::SeenRequest request = good.server.Requests().back();
    EXPECT_EQ(request.Header("User-Agent"), "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36");
    EXPECT_EQ(request.Header("Cache-Control"), "no-cache");
    EXPECT_EQ(request.Header("Accept-Encoding"), "gzip, deflate");

    good.server.Serve("/*", "");
    service->UpdateCdnSources({{good.Base()}});
    EXPECT_FALSE(Await(service->FetchManifest("Android", 12, out / "new")));
    EXPECT_EQ(DownloadService::ParseManifest(out / "new/patch_assets_Manifest.yaml"), good.Entries(12));
    EXPECT_FALSE(Await(service->FetchManifest("Android", 12, out.Write("file", "") + "/below")));
}

TEST_F(PatchTransfer, AManifestPastItsCeilingGivesWayToTheNextMirror) {
    const uint64_t ceiling = manifestCeiling.Bytes();
    const base::ScopeGuard restore([ceiling] { manifestCeiling.Set(ceiling); });
    manifestCeiling.Set(64 << 10);
    support::PatchMirror bomb, good;
    bomb.server.Answer(bomb.ManifestPath(12), {.body = std::string(8 << 20, '\n'), .gzip = true});
    good.Publish(12, {{"a", "A"}});
    const auto service = services->AddComponent<DownloadService>();
    service->UpdateCdnSources({{bomb.Base(), good.Base()}});

    EXPECT_TRUE(Await(service->FetchManifest("Android", 12, out / "new")));
    EXPECT_TRUE(ConsoleHas(
        "❌ patch_assets_Manifest.yaml: A manifest is larger than its ceiling of 65536 bytes (ceilings.manifests): " +
        bomb.Base()));
    EXPECT_TRUE(LogHas("(ceilings.manifests)"));
    EXPECT_EQ(DownloadService::ParseManifest(out / "new/patch_assets_Manifest.yaml"), good.Entries(12));
}

TEST_F(PatchTransfer, AFileWithoutALengthIsHeldToTheFilesCeiling) {
    const uint64_t ceiling = fileCeiling.Bytes();
    const base::ScopeGuard restore([ceiling] { fileCeiling.Set(ceiling); });
    fileCeiling.Set(64 << 10);
    support::TestServer server;
    server.Answer("/plain", {.body = std::string(8 << 20, 'f')});
    server.Answer("/inflating", {.body = std::string(8 << 20, 'f'), .gzip = true});
    const std::string refusal = "A downloaded file is larger than its ceiling of 65536 bytes (ceilings.files)";
    for (const char* path : {"/plain", "/inflating"}) {
        SCOPED_TRACE(path);
        const std::string url = server.Url(path);
        EXPECT_FALSE(Await(DownloadService::StreamFile(url, {.path = out / "streamed"})));
        EXPECT_TRUE(ConsoleHas(base::Concat("❌ ", refusal, ": ", url)));
        EXPECT_FALSE(Await(DownloadService::FetchFile(url, out / "held", FetchOptions::ForMirror(5))));
        EXPECT_TRUE(ConsoleHas(base::Concat("❌ held: ", refusal, ": ", url)));
        EXPECT_EQ(LogCount(base::Concat(refusal, ": ", url)), 2)
            << "in the daily log as well, for each way of fetching";
        // A length of its own takes the place of the ceiling.
        fileCeiling.Set(16 << 20);
        EXPECT_FALSE(Await(DownloadService::FetchFile(url, out / "held", FetchOptions::ForFile({.length = 1000}, 5))));
        fileCeiling.Set(64 << 10);
    }
    EXPECT_TRUE(out.Contents().empty());
}

TEST_F(PatchTransfer, ACancelAbortsTheRequest) {
    support::TestServer server;
    server.Answer("/*", {.stall = true});
    const engine::CancelSource cancel;
    const auto body = engine::Spawn(FetchFirst({server.Url("/a"), server.Url("/b")}, {}, cancel.Token()));
    RunUntil([&] { return server.StalledCount() == 1; });
    cancel.Cancel();
    EXPECT_THROW(Await(body), base::CancelledError);
    EXPECT_EQ(server.RequestCount(), 1);
}

TEST_F(PatchTransfer, AWriteThatIsRefusedOrFailsLeavesTheOldFile) {
    out.Write("in/a", "old");
    const std::vector<NamedBody> files = {{"../x", "1"}, {"..\\x", "2"}, {out / "x", "3"}, {"a/b", "4"}, {"c\\d", "5"}};
    EXPECT_EQ(Await(WriteAll(out / "in", files)), 1);

    const WriteGate gate;
    gate.Close();
    support::FileFaults faults(out.Path());
    for (const std::string& target : {out / "in/a", out / "in/new"}) {
        EXPECT_EQ(Await(WriteBody(target, "late", {.gate = gate})).kind, WriteResult::Kind::Abandoned);
        faults.FailOnly(2);
        EXPECT_FALSE(Await(DownloadService::WriteFileAsync(target, "new")));
        EXPECT_TRUE(ConsoleHas("❌ Async file write failed for " + target));
    }
    EXPECT_THAT(out.Contents(), ElementsAre(Pair("in/a", "old"), Pair("in/c/d", "5")));

    // Where the file system makes no nameless file, a new one is written beside its place.
    base::SetFileFaultHook([&](base::FileOperation operation, const std::string& path) {
        return operation == base::FileOperation::Open && path == out / "plain" ? EOPNOTSUPP : 0;
    });
    EXPECT_TRUE(Await(WriteBody(out / "plain", "p")));
    base::SetFileFaultHook(nullptr);
    EXPECT_EQ(out.Read("plain"), "p");
}

/// A file on a mirror, and its entry.
struct MirroredFile {
    explicit MirroredFile(std::string bytes) : body(std::move(bytes)) {}

    [[nodiscard]] ResourceInfo Entry() const {
        return {.name = "a/file", .length = std::ssize(body), .hash = base::Md5Hex(body), .patchVer = 7};
    }

    std::string body;
    support::TestServer server;
};

std::vector<std::string> Ranges(const support::TestServer& server) {
    std::vector<std::string> ranges;
    for (const support::SeenRequest& request : server.Requests())
        ranges.push_back(request.Header("Range").value_or(""));
    return ranges;
}

TEST_F(PatchTransfer, AStreamedFileSendsTheMirrorsHeadersAndTheCallersOwn) {
    support::TestServer server;
    server.Answer("/f", {.body = "body"});
    const StreamOptions options{.headers = {{"Cache-Control", "max-age=0"}, {"X-Queue", "2"}}};
    EXPECT_TRUE(Await(DownloadService::StreamFile(server.Url("/f"), {.path = out / "f"}, options)));
    const support::SeenRequest request = server.Requests().at(0);
    const FetchOptions mirror = FetchOptions::ForMirror(0);
    EXPECT_EQ(request.Header("User-Agent"), engine::net::FindHeader(mirror.headers, "User-Agent"));
    EXPECT_EQ(request.Header("Cache-Control"), "max-age=0");
    EXPECT_EQ(request.Header("X-Queue"), "2");
}

struct Resumption {
    const char* name;
    /// What the mirror does to its answers once the first has been cut short.
    void (*spoil)(const support::SeenRequest& request, support::Reply& reply);
    std::vector<std::string> ranges;
};

TEST_F(PatchTransfer, AFileCutShortGoesOnFromItsBytesOrCostsOneFreshFetch) {
    const Resumption cases[] = {
        {"honours the range", [](auto&, auto&) {}, {"", "bytes=600-"}},
        {"ignores the range", [](auto&, support::Reply& reply) { reply.ignoreRange = true; }, {"", "bytes=600-"}},
        {"answers another range",
         [](const support::SeenRequest& request, support::Reply& reply) {
             if (request.Header("Range"))
                 reply = {.status = 206,
                          .body = reply.body.substr(500),
                          .headers = {{"Content-Range", "bytes 500-999/1000"}}};
         },
         {"", "bytes=600-", ""}},
        {"changed meanwhile",
         [](const support::SeenRequest& request, support::Reply& reply) {
             if (request.Header("Range")) reply.body.back() ^= 1;
         },
         {"", "bytes=600-", ""}},
    };
    for (const Resumption& each : cases) {
        SCOPED_TRACE(each.name);
        MirroredFile file(base::Md5Hex("a") + std::string(968, 'b'));
        file.server.Answer("/f", {.body = file.body, .cutAfter = 600});
        const StreamTarget target = StreamTarget::Of(file.Entry(), out / "in/a/file");
        EXPECT_FALSE(Await(DownloadService::StreamFile(file.server.Url("/f"), target)));
        EXPECT_EQ(base::ReadFile(PartialPathOf(target)), file.body.substr(0, 600));
        // The status was good, so the line says what went wrong after it.
        EXPECT_TRUE(ConsoleHas("❌ HTTP 200: " + file.server.Url("/f") + " (")) << ConsoleText();

        file.server.Answer("/f", {.body = file.body});
        file.server.Tamper(each.spoil);
        EXPECT_TRUE(Await(DownloadService::StreamFile(file.server.Url("/f"), target)));
        EXPECT_TRUE(out.Read("in/a/file") == file.body);
        EXPECT_FALSE(base::FileExists(PartialPathOf(target)));
        EXPECT_EQ(Ranges(file.server), each.ranges);
    }
}

TEST_F(PatchTransfer, ABodyThatIsNotTheFileIsCutOffAndLeavesTheOldOne) {
    MirroredFile file(std::string(1000, 'f'));
    const std::pair<const char*, support::Reply> cases[] = {
        {"WrongLength", {.body = file.body + std::string(16 << 20, 'f')}},
        {"WrongLength", {.body = file.body + std::string(16 << 20, 'f'), .chunked = true}},
        {"WrongLength", {.body = std::string(16 << 20, 'f'), .gzip = true}},
        {"WrongDigest", {.body = std::string(1000, 'g'), .gzip = true}},
    };
    out.Write("a/file", "old");
    const StreamTarget target = StreamTarget::Of(file.Entry(), out / "a/file");
    const auto refusals = [&] { return base::Split(ConsoleText(), "❌ The body does not match").size(); };
    for (const auto& [integrity, reply] : cases) {
        SCOPED_TRACE(reply.body.size());
        const size_t before = refusals();
        file.server.Answer("/f", reply);
        EXPECT_FALSE(Await(DownloadService::StreamFile(file.server.Url("/f"), target)));
        EXPECT_EQ(refusals(), before + 1);
        EXPECT_TRUE(ConsoleHas(base::Format("❌ The body does not match the manifest ({0}): ", integrity)));
        EXPECT_THAT(out.Contents(), ElementsAre(Pair("a/file", "old")));
    }
}

TEST_F(PatchTransfer, ANewerRecordReplacesOneThatStillWaitsAndEveryWriteIsFollowedByARest) {
    RecordWriter writer;
    std::vector<int> saved;
    std::vector<double> endedAt;
    const auto save = [&](int number) {
        writer.Save(
            out / "record", [number] { return std::to_string(number); },
            [&, number](const std::optional<Error>& error) {
                saved.push_back(error ? -1 : number);
                endedAt.push_back(engine::Time::Real());
            });
    };
    for (int number = 1; number <= 4; ++number) save(number);
    Await(writer.WhenIdle());
    EXPECT_THAT(saved, ElementsAre(1, 4));

    // Nothing waited when the last write ended, and the next one still waits for the rest.
    save(5);
    Await(writer.WhenIdle());
    ASSERT_THAT(saved, ElementsAre(1, 4, 5));
    EXPECT_GE(endedAt[2] - endedAt[1], 0.02);
    EXPECT_EQ(out.Read("record"), "5");

    // Once the rest is over the next write goes to the pool at once and the one after it waits; dropping the writer
    // then keeps both from landing.
    Advance(0.1);
    save(6);
    save(7);
    writer.Discard();
    out.Write("record", "mine");
    Settle();
    EXPECT_THAT(out.Contents(), ElementsAre(Pair("record", "mine")));
}

}  // namespace
}  // namespace lumbra::PatchDownloader
