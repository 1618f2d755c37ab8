#include <thread>

#include <gmock/gmock.h>

#include "base/exception.h"
#include "engine/net/network.h"
#include "patch/records/record_writer.h"
#include "patch/transfer/download_service.h"
#include "patch/transfer/fetch.h"
#include "patch/transfer/semaphore_impls.h"
#include "support/base/file_faults.h"
#include "support/framework/framework_test.h"
#include "support/patch/patch_mirror.h"

namespace lumbra::PatchDownloader {
namespace {

using testing::ElementsAre;
using testing::Pair;

class PatchTransfer : public support::FrameworkTest {
protected:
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
    EXPECT_EQ(Await(WriteBody(out / "in/a", "late", {.gate = gate})).kind, WriteResult::Kind::Abandoned);
    support::FileFaults faults(out.Path());
    faults.FailOnly(2);
    EXPECT_FALSE(Await(DownloadService::WriteFileAsync(out / "in/a", "new")));
    EXPECT_TRUE(ConsoleHas("❌ Async file write failed for " + out / "in/a"));
    EXPECT_THAT(out.Contents(), ElementsAre(Pair("in/a", "old"), Pair("in/c/d", "5")));
}

TEST_F(PatchTransfer, ANewerRecordReplacesOneThatStillWaits) {
    RecordWriter writer;
    std::vector<int> saved;
    const auto save = [&](int number) {
        writer.Save(
            out / "record", [number] { return std::to_string(number); },
            [&saved, number](const std::optional<Error>& error) { saved.push_back(error ? -1 : number); });
    };
    for (int number = 1; number <= 4; ++number) save(number);
    Await(writer.WhenIdle());
    EXPECT_THAT(saved, ElementsAre(1, 4));

    save(5);
    save(6);
    writer.Discard();
    out.Write("record", "mine");
    Settle();
    EXPECT_THAT(out.Contents(), ElementsAre(Pair("record", "mine")));
}

}  // namespace
}  // namespace lumbra::PatchDownloader
