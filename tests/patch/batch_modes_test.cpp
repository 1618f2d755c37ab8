/*
 * Runs the patch downloader against a local mirror, first with one set of tests repeated in four
 * batch modes, then with tests for automatic selection and for single strategies. A test publishes
 * files under a version number, starts an update or a standalone run, waits until the downloader
 * is idle and compares the installed files with the mirror. The recorded version, the requests
 * seen by the server and the strategies' counters show how the result came about. Replies are
 * stalled or tampered with to hold a run at a known point.
 */
#include <gmock/gmock.h>

#include "base/files/files.h"
#include "patch/install/patch_folder.h"
#include "patch/strategies/queue_adaptive_downloader.h"
#include "patch/strategies/queue_batch_optimizer.h"
#include "patch/strategies/queue_pipeline_downloader.h"
#include "support/base/file_faults.h"
#include "support/engine/fake_android_memory.h"
#include "support/patch/downloader_test.h"

namespace lumbra::PatchDownloader {
namespace {

using support::MakePatchFiles;
using support::Reply;
using support::SeenRequest;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using enum DownloaderBatchMode;

class EveryMode : public support::DownloaderTest, public testing::WithParamInterface<DownloaderBatchMode> {
protected:
    // Sets the mode for ordinary updates; the standalone run gets it as an argument.
    EveryMode() { downloader->SetBatchMode(GetParam()); }

    bool RunStandalone() {
        downloader->StartBatchOptimizedDownload(GetParam());
        // The downloader must count as busy as soon as the start call returns, and the result is
        // read after it has become idle again.
        EXPECT_TRUE(downloader->IsDownloading());
        AwaitIdle();
        return downloader->LastBatchDownloadSucceeded();
    }
};

TEST_P(EveryMode, AFullDiskFailsTheRunAndARetryCompletesIt) {
    mirror.Publish(12, MakePatchFiles(60));
    mirror.Publish(13, MakePatchFiles(60, 'b'));
    ASSERT_TRUE(Update(12));
    {
        // Faults hit writes below d1 and end with this scope, so the retry further down finds a
        // working disk.
        support::FileFaults faults(folder + "/d1/");
        faults.FailWhen(
            [](base::FileOperation operation, const auto&) { return operation == base::FileOperation::Write; });
        EXPECT_FALSE(Update(13));
    }
    EXPECT_EQ(lastMessage, "下载失败，20 个文件失败");
    EXPECT_EQ(downloader->GetFailedFiles().size(), 20u);
    for (const auto& [name, body] : Installed())
        EXPECT_EQ(body, mirror.Files(name.starts_with("d1/") ? 12 : 13).at(name));
    EXPECT_EQ(Header(), 12);

    EXPECT_TRUE(Update(13));
    EXPECT_EQ(Installed(), mirror.Files(13));
    EXPECT_EQ(downloader->Folder().LoadVersionStatusManifest(), mirror.Entries(13));
    EXPECT_THAT(downloader->GetFailedFiles(), IsEmpty());
}

TEST_P(EveryMode, HostileNamesAndWrongBodiesFailTheirFilesAndTouchNothing) {
    mirror.server.Serve("/*", "x");
    mirror.server.Tamper([](const SeenRequest& request, Reply& reply) {
        if (request.path.ends_with("/bomb")) reply = {.body = std::string(8 << 20, 'x'), .gzip = true};
    });
    // Seven entries must fail: two that climb out of the folder, an absolute path, an empty name,
    // a body of one byte where two are declared, a body that inflates to 8 MiB where one byte is
    // declared, and a wrong hash. The entry "good" states neither length nor hash and is
    // installed.
    mirror.server.Serve(mirror.ManifestPath(12), "- name: ../x\n- name: ..\\x\n- name: " + data / "x" +
                                                     "\n- name:\n- name: short\n  length: 2\n"
                                                     "- name: bomb\n  length: 1\n"
                                                     "- name: wrong\n  hash: " +
                                                     std::string(32, '0') + "\n- name: good\n");
    EXPECT_FALSE(Update(12));
    EXPECT_EQ(lastMessage, "下载失败，7 个文件失败");
    EXPECT_EQ(Installed(), (support::PatchFiles{{"good", "x"}}));
    EXPECT_FALSE(base::FileExists(data / "x"));
    // The names that point outside are refused before a request is made, not after the download.
    EXPECT_THAT(mirror.server.Paths(), Each(testing::Not(testing::EndsWith("x"))));
}

TEST_P(EveryMode, AStoppedRunWritesNoMoreAndTheNextIsUndisturbed) {
    mirror.Publish(12, MakePatchFiles(30));
    // Just the bundles stall, so the manifest still arrives and the analysis can finish.
    mirror.server.Tamper(
        [](const SeenRequest& request, Reply& reply) { reply.stall = request.path.ends_with(".bundle"); });
    Analyze(12);
    downloader->StartPreparedDownload();
    RunUntil([&] { return mirror.server.StalledCount() == 10; });
    downloader->StopDownload();
    mirror.server.Release();
    Settle();
    Advance(1);
    // Letting the ten held replies go after the stop must neither start one of the other 20 files
    // nor write what has arrived.
    EXPECT_EQ(mirror.RequestedFiles().size(), 10u);
    EXPECT_THAT(Installed(), IsEmpty());

    EXPECT_TRUE(Update(12));
    // One entry, from the second run: the stopped one reports no completion.
    EXPECT_THAT(completions, ElementsAre(true));
}

TEST_P(EveryMode, TheStandaloneRunFetchesEverythingAndAlwaysEnds) {
    mirror.Publish(12, MakePatchFiles(15));
    mirror.Publish(13, MakePatchFiles(15, 'b'));
    // Version 11 gets a manifest without files of its own, and version 10 gets nothing, so that
    // run has to end in failure rather than hang.
    mirror.PublishManifest(11, mirror.Entries(12));
    ASSERT_TRUE(Update(12));
    completions.clear();

    for (const auto& [version, success] : {std::pair(13, true), std::pair(10, false), std::pair(11, true)}) {
        Aim(version);
        EXPECT_EQ(RunStandalone(), success) << version;
    }
    EXPECT_EQ(Installed(), mirror.Files(13));
    EXPECT_THAT(completions, IsEmpty());
    // Standalone runs change files without recording a version or reporting a completion. The
    // update below must therefore compare the files themselves, as the recorded version already
    // says 12.
    EXPECT_EQ(Header(), 12);

    EXPECT_TRUE(Update(12));
    EXPECT_EQ(Installed(), mirror.Files(12));
}

INSTANTIATE_TEST_SUITE_P(Batch, EveryMode, testing::Values(Disabled, QueueBatch, QueueAdaptive, QueuePipeline),
                         [](const auto& info) { return base::ToText(info.param); });

class BatchModes : public support::DownloaderTest {
protected:
    // The strategy's component has to be attached already, as the lookup is dereferenced directly.
    // The result is a reference, so a caller that keeps it sees the counters move during a run.
    template <class Strategy>
    const auto& StatsOf() const {
        return downloader->FindComponent<Strategy>()->GetStats();
    }
};

TEST_F(BatchModes, AutoSelectGoesByFreeMemory) {
    mirror.Publish(12, {{"a", "1"}});
    // Nothing has been aimed at yet, so the run has no output folder; it must log that and still
    // become idle.
    downloader->StartBatchOptimizedDownload(AutoSelect);
    AwaitIdle();
    EXPECT_TRUE(ConsoleHas("outputDir未初始化"));

    Aim(12);
    const auto choose = [&] {
        downloader->StartBatchOptimizedDownload(AutoSelect);
        AwaitIdle();
        return downloader->GetBatchMode();
    };
    EXPECT_EQ(choose(), QueueBatch);
    // Both limits belong to the middle mode: 2048 and 4096 megabytes give QueueBatch, and one
    // megabyte beyond either side changes the choice.
    for (const auto& [megabytes, mode] : {std::pair(2047, QueueAdaptive), std::pair(2048, QueueBatch),
                                          std::pair(4096, QueueBatch), std::pair(4097, QueuePipeline)}) {
        const support::FakeAndroidMemory memory(megabytes * kMegabyte);
        EXPECT_EQ(choose(), mode) << megabytes;
    }

    HighSpeedBackgroundDownloaderExtensions::EnableAutoBatchOptimization(*downloader);
    EXPECT_TRUE(Update(12));
    // An update leaves AutoSelect in place, whereas the standalone start above replaces it with
    // the mode it chose.
    EXPECT_EQ(downloader->GetBatchMode(), AutoSelect);
    mirror.Publish(13, {{"a", "2"}});
    // 7 names no mode, so the downloader warns, falls back to its plain download and still
    // completes.
    downloader->SetBatchMode(static_cast<BatchMode>(7));
    EXPECT_TRUE(Update(13));
    EXPECT_TRUE(ConsoleHas("⚠️ 未知的批量模式: 7，降级到原有下载方案"));
}

TEST_F(BatchModes, QueueBatchWritesInFivesAndResumesFromProvenNames) {
    mirror.Publish(12, MakePatchFiles(70));
    mirror.server.Tamper([](const SeenRequest& request, Reply& reply) {
        if (request.path.ends_with("00000.bundle")) reply.status = 500;
    });
    Aim(12);
    downloader->StartBatchOptimizedDownload(QueueBatch);
    AwaitIdle();
    // Writes go out in groups of up to five, and the queue that lost a file still needs two of
    // them.
    EXPECT_THAT(StatsOf<QueueBatchOptimizer>().QueueBatchWrites, Each(2));
    EXPECT_EQ(StatsOf<QueueBatchOptimizer>().QueueFailed[0], 1);
    EXPECT_EQ(reports.back().currentFiles, 69);

    // The file exists but its content is wrong, so a resume that trusted names alone would skip
    // it. Just this file and the one that failed before are requested again.
    data.Write("bundles/d1/f00001.bundle", "damaged");
    mirror.server.Tamper(nullptr);
    mirror.server.ClearRecords();
    downloader->StartBatchOptimizedDownload(QueueBatch);
    AwaitIdle();
    EXPECT_THAT(mirror.RequestedFiles(), ElementsAre("d0/f00000.bundle", "d1/f00001.bundle"));
    const TransferStats& stats = StatsOf<QueueBatchOptimizer>();
    // The totals include the files taken over from the first run: 70 files of 100 bytes make 7000.
    EXPECT_EQ(std::tuple(stats.DownloadedFiles, stats.WrittenFiles, stats.DownloadedBytes), std::tuple(70, 70, 7000));
    EXPECT_FALSE(base::FileExists(folder + "/download_progress.json"));
}

TEST_F(BatchModes, QueueAdaptiveFollowsFreeMemory) {
    mirror.Publish(12, {{"slow", "1"}});
    // One file that never finishes keeps the run alive while the faked memory is varied.
    mirror.server.Answer(mirror.PathOf(12, "slow"), {.body = "1", .stall = true});
    Aim(12);
    downloader->StartBatchOptimizedDownload(QueueAdaptive);
    RunUntil([&] { return mirror.server.StalledCount() == 1; });
    const auto& stats = StatsOf<QueueAdaptiveDownloader>();
    for (const int64_t bytes :
         {500 * kMegabyte + 1, 500 * kMegabyte, 100 * kMegabyte, int64_t{9}, int64_t{8}, int64_t{7}, int64_t{6}}) {
        const support::FakeAndroidMemory memory(bytes);
        // Moves the clock a second at a time until one more reading is recorded, so the faked
        // amount is noticed before the fake goes out of scope.
        for (const size_t checks = stats.MemoryHistory.size(); stats.MemoryHistory.size() == checks;) Advance(1);
    }
    mirror.server.Release();
    downloader->CancelDownload();
    AwaitIdle();
    EXPECT_TRUE(downloader->LastBatchDownloadSucceeded());
    // The buffer shrinks in tens from 30 to 10 and then stops at 5; the final "5 → 5" is a step
    // that meets this floor.
    EXPECT_TRUE(ConsoleHas("   缓冲区变化: 20 → 30 → 20 → 10 → 5 → 5"));
    EXPECT_EQ(stats.GCTriggers, 4);
    EXPECT_EQ(stats.MinAvailableMemory, 6);
}

TEST_F(BatchModes, QueuePipelineStopsFetchingWhileTwoBatchesWait) {
    mirror.Publish(12, MakePatchFiles(23));
    const auto strategy = services->AddComponent<QueuePipelineDownloader>();
    strategy->maxQueues = 1;
    const auto run = engine::Spawn(strategy->QueuePipelineDownload(
        mirror.Entries(12), downloader->FindComponent<DownloadService>(), folder, {1, 1}, "Android", nullptr, nullptr));
    // With the clock standing still, the writer never wakes.
    Settle();
    // With two batches of five waiting to be written, fetching stops at 10 of the 23 files.
    EXPECT_EQ(mirror.server.RequestCount(), 10);

    Await(run);
    // Awaiting the run lets the clock move again. The 23 files make four full batches and one of
    // three, so five writes.
    EXPECT_THAT(strategy->GetStats().QueueWrittenBatches, ElementsAre(5));
    EXPECT_EQ(Installed(), mirror.Files(12));
}

}  // namespace
}  // namespace lumbra::PatchDownloader
