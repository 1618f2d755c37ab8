/*
 * Tests the batch download service with two mirrors, and the semaphore that limits how many files
 * it fetches at once. Start builds entries whose hashes match what the server sends, the service
 * fetches them with retries on alternating mirrors, and its callbacks append to a list of
 * outcomes. The updater object handed to the service shares the byte counts, so tests check it
 * beside the service's own statistics. Stalled replies and skipped network time let a test look at
 * a batch halfway.
 */
#include "installers/cdn/simple_download_service.h"

#include <thread>

#include <gmock/gmock.h>

#include "base/crypto/digest.h"
#include "base/files/paths.h"
#include "engine/loop/time.h"
#include "engine/net/network.h"
#include "installers/cdn/assets_updator.h"
#include "installers/register_types.h"
#include "support/base/file_faults.h"
#include "support/engine/test_server.h"
#include "support/framework/framework_test.h"

namespace lumbra {
namespace {

using support::Reply;
using support::SeenRequest;
using testing::ElementsAre;
using testing::FieldsAre;

class SimpleDownloads : public support::FrameworkTest {
protected:
    SimpleDownloads() {
        // The types are registered before the component is added.
        RegisterInstallerTypes();
        service = services->AddComponent<SimpleDownloadService>();
        service->SetAssetsUpdator(updator);
        service->OnDownloadCompleted = [this] { outcomes.emplace_back("completed"); };
        service->OnDownloadFailed = [this](const std::string& message) { outcomes.push_back(message); };
        // The body depends only on the file name, so both mirrors and all folders serve the same
        // bytes for a name.
        server.Route("/*",
                     [](const SeenRequest& request) { return Reply{.body = Body(base::FileNameOf(request.path))}; });
    }

    // Shuts down while the server, the outcomes and the other members still exist, because the
    // service's callbacks refer to them.
    ~SimpleDownloads() override { ShutDown(); }

    /// A thousand bytes.
    static std::string Body(const std::string& name) { return name + std::string(1000 - name.size(), '.'); }

    void Start(const std::vector<std::string>& names) {
        std::vector<PatchEntry> entries;
        for (const auto& name : names) entries.push_back({name, 1000, 3, base::Md5Hex(Body(base::FileNameOf(name)))});
        service->StartBatchDownload(entries, {server.Url("/a"), server.Url("/b")}, output / "out");
    }

    // Returns once the batch is no longer running, whether it completed or failed.
    void Finish() {
        RunUntil([this] { return !service->IsDownloading(); });
    }

    /// The mirror of each request.
    [[nodiscard]] std::string Mirrors() const {
        std::string mirrors;
        // The character after the leading slash is the mirror, so "/b/x" gives 'b'.
        for (const auto& path : server.Paths()) mirrors += path[1];
        return mirrors;
    }

    support::TestServer server;
    support::TempFolder output;
    Handle<SimpleDownloadService> service;
    std::shared_ptr<AssetsUpdator> updator = std::make_shared<AssetsUpdator>("1", std::vector<std::string>(), nullptr);
    std::vector<std::string> outcomes;
};

TEST_F(SimpleDownloads, FetchesTwoAtATimeAndRotatesPastACorruptMirror) {
    server.Tamper([](const SeenRequest& request, Reply& reply) {
        // Holds each reply until the release, so that the number of parallel requests can be seen.
        reply.stall = true;
        // Hits f7 and f17 on the first mirror. The length stays 1000, so only the hash gives the
        // damage away, and the two files account for the two requests to mirror b.
        if (request.path.starts_with("/a") && request.path.ends_with("7")) reply.body[500] = '!';
    });
    std::vector<std::string> names;
    std::map<std::string, std::string> expected;
    for (int i = 0; i < 20; ++i) expected["out/" + names.emplace_back(Format("sub/f{0}", i))] = Body(Format("f{0}", i));
    std::vector<float> progress;
    service->OnProgressChanged = [&](float value) { progress.push_back(value); };

    Start(names);
    // A batch started while another is running is dropped, so neither the files nor the statistics
    // show it.
    Start({"ignored"});
    RunUntil([&] { return server.StalledCount() == 2; });
    Advance(2.1);
    // Both slots are taken by stalled requests, which leaves 18 of the 20 files waiting.
    EXPECT_TRUE(ConsoleHas("Semaphore progress: 0/20, Available slots: 0, Waiting: 18"));
    server.Release();
    Finish();

    EXPECT_TRUE(output.Contents() == expected);
    EXPECT_EQ(server.PeakConcurrency(), 2);
    EXPECT_EQ(std::ranges::count(Mirrors(), 'b'), 2);
    // 22 bodies were sent, but the two corrupt ones are not counted, so the bytes stay at 20 times
    // 1000.
    EXPECT_THAT(service->GetDownloadStats(), FieldsAre(20, 20, 0, 20000, 20000, 1));
    EXPECT_EQ(updator->totalBytes, 20000);
    EXPECT_EQ(updator->downloadBytes, 20000);
    // Progress is reported once per finished file, so the first value is 1/20.
    ASSERT_EQ(progress.size(), 20);
    EXPECT_EQ(progress[0], 0.05F);
    EXPECT_THAT(outcomes, ElementsAre("completed"));
}

TEST_F(SimpleDownloads, FailsOnlyWhenNoFileIsWritten) {
    EXPECT_EQ(service->Progress(), 0);
    server.Tamper(
        [](const SeenRequest& request, Reply& reply) { reply.status = request.path.ends_with("gone") ? 404 : 200; });
    Start({"gone"});
    Finish();
    // A file gets four attempts that alternate between the mirrors, and the waits around them take
    // at least six seconds of scaled time.
    EXPECT_EQ(Mirrors(), "abab");
    EXPECT_GE(engine::Time::Scaled(), 6);

    // An empty batch and an entry without mirrors also end as failures instead of leaving the
    // service running.
    Start({});
    Finish();
    service->StartBatchDownload({{.name = "mirrorless"}}, {}, output.Path());
    Finish();
    {
        support::FileFaults faults("unwritable");
        faults.FailAll();
        // Both paths contain the faulty text, so neither the file nor the folder can be written.
        Start({"unwritable", "unwritable-folder/file"});
        Finish();
    }
    EXPECT_THAT(outcomes, testing::AllOf(testing::SizeIs(4), testing::Each("All downloads failed")));

    server.ClearRecords();
    // The relative path that climbs out and the absolute path are refused before any request. One
    // written file is enough for the batch to complete.
    Start({"../x", output / "x", "sound"});
    Finish();
    EXPECT_EQ(outcomes.back(), "completed");
    EXPECT_EQ(service->GetDownloadStats().failedFiles, 2);
    EXPECT_EQ(server.RequestCount(), 1);
    EXPECT_THAT(output.Contents(), ElementsAre(testing::Key("out/sound")));
}

TEST_F(SimpleDownloads, WithdrawsTheBytesOfAFailedAttempt) {
    server.Answer("/a*", {.body = Body("f"), .stallAfter = 500});
    std::vector<float> speeds;
    service->OnSpeedChanged = [&](float speed) { speeds.push_back(speed); };
    Start({"f"});
    RunUntil([&] {
        // Advances time in small steps, because the byte count is updated as the game runs.
        Advance(0.1);
        return updator->downloadBytes == 500;
    });
    Advance(1.1);
    // Makes the stalled attempt time out. Its 500 bytes are taken back before the next mirror
    // sends the full 1000, so the total does not become 1500.
    engine::net::Network::SkipTime(61);
    RunUntil([&] { return updator->downloadBytes == 0; });
    Finish();

    EXPECT_EQ(service->GetDownloadStats().downloadedBytes, 1000);
    EXPECT_THAT(speeds, testing::Contains(testing::Gt(400)));
    // Taking bytes back must not show up as a negative speed, nor the retry as an inflated one.
    EXPECT_THAT(speeds, testing::Each(testing::AllOf(testing::Ge(0), testing::Le(1000))));
}

TEST_F(SimpleDownloads, AStoppedBatchDoesNotCountIntoTheNext) {
    server.Tamper(
        [](const SeenRequest& request, Reply& reply) { reply.stall = request.path.find("old") != std::string::npos; });
    Start({"old1", "old2", "old3"});
    // old1 and old2 hold both slots, and old3 is still waiting when the batch is stopped.
    RunUntil([&] { return server.StalledCount() == 2; });
    service->StopDownload();
    Start({"new"});
    // The new batch ends although the two old replies still hang, so it does not wait for their
    // slots.
    Finish();
    server.Release();
    RunUntil([&] { return ConsoleHas("All retry attempts failed for: old3"); });
    Settle();

    using testing::Key;
    // The replies under way when the batch was stopped still write their files, while old3 is
    // never fetched. None of the three reaches the statistics or the outcomes of the new batch.
    EXPECT_THAT(output.Contents(), ElementsAre(Key("out/new"), Key("out/old1"), Key("out/old2")));
    EXPECT_THAT(service->GetDownloadStats(), FieldsAre(1, 1, 0, 1000, 1000, 1));
    EXPECT_EQ(updator->downloadBytes, 1000);
    EXPECT_THAT(outcomes, ElementsAre("completed"));
}

TEST_F(SimpleDownloads, TheSemaphoreServesInOrderSkipsTheStoppedAndStaysAtItsMaximum) {
    // Starts with no free slot, so all three routines queue up.
    const AssetsUpdator::SimpleSemaphore semaphore(0, 2);
    std::vector<engine::Routine> waiters;
    for (int i = 0; i < 3; ++i) waiters.push_back(engine::StartDetached(semaphore.WaitCoroutine()));
    waiters[0].Stop();
    EXPECT_EQ(semaphore.WaitingCount(), 2);

    // Released from another thread, while the waiter itself goes on in the loop that RunUntil
    // drives.
    std::thread([&] { semaphore.Release(); }).join();
    RunUntil([&] { return !waiters[1].IsRunning(); });
    EXPECT_TRUE(waiters[2].IsRunning());
    // One release serves the last waiter, which leaves three for a semaphore that holds at most 2.
    for (int i = 0; i < 4; ++i) semaphore.Release();
    EXPECT_EQ(semaphore.AvailableCount(), 2);
}

}  // namespace
}  // namespace lumbra
