/*
 * Runs four batch download strategies against a local mirror and checks what reaches the disk,
 * what gets reported and how many requests are made. StrategyTest publishes files, starts a run
 * through one shared call and records progress, outcomes and the folder's contents at the moment
 * of the report. The typed tests state what holds for all four strategies; the later fixtures pin
 * down one strategy's own limits, such as batch cuts, memory readings, queue depths and buffer
 * sizes. Stalled replies or a stalled disk freeze a run at a known point so that its state can be
 * checked midway.
 */
#include <future>

#include <gmock/gmock.h>

#include "base/exception.h"
#include "base/files/fault_seam.h"
#include "patch_lab/strategies/adaptive_batch_downloader.h"
#include "patch_lab/strategies/batch_download_optimizer.h"
#include "patch_lab/strategies/hybrid_batch_downloader.h"
#include "patch_lab/strategies/pipeline_batch_downloader.h"
#include "support/base/file_faults.h"
#include "support/engine/fake_android_memory.h"
#include "support/framework/framework_test.h"
#include "support/patch/patch_mirror.h"

namespace lumbra::PatchDownloader {
namespace {

using support::MakePatchFiles;
using testing::ElementsAre;

// Both the size of the semaphore and the bound that the server's peak concurrency is held to.
constexpr int kPermits = 4;

// Overloads on the strategy's type pick its entry method, so Start can call each of them with the
// same arguments. The parameter serves only overload resolution.
constexpr auto EntryOf(BatchDownloadOptimizer&) { return &BatchDownloadOptimizer::BatchDownloadResources; }
constexpr auto EntryOf(AdaptiveBatchDownloader&) { return &AdaptiveBatchDownloader::AdaptiveBatchDownloadResources; }
constexpr auto EntryOf(PipelineBatchDownloader&) { return &PipelineBatchDownloader::PipelineDownloadResources; }
constexpr auto EntryOf(HybridBatchDownloader&) { return &HybridBatchDownloader::HybridBatchDownloadResources; }

/// Runs of (count, length).
std::vector<ResourceInfo> Sized(std::initializer_list<std::pair<int, int64_t>> runs) {
    std::vector<ResourceInfo> files;
    for (const auto& [count, length] : runs) {
        // The name is the running index over all runs, so it still tells a file's place in the
        // input after a strategy has sorted the list.
        for (int i = 0; i < count; ++i) files.push_back({.name = std::to_string(files.size()), .length = length});
    }
    return files;
}

// Reduces batches to their file counts, so a case can state a cut as plain numbers such as 50, 50,
// 20.
std::vector<size_t> CountsOf(const auto& batches) {
    std::vector<size_t> counts;
    for (const FileBatch& batch : batches) counts.push_back(batch.Resources.size());
    return counts;
}

/// While it lives, no file below the folder is put in place.
class StalledDisk {
public:
    // The hook keeps its own shared future, so any number of writing threads can block on the one
    // promise. Only renames into the folder wait; other file operations pass straight through.
    explicit StalledDisk(std::string folder) {
        base::SetFileFaultHook([folder = std::move(folder), released = _release.get_future().share()](
                                   base::FileOperation operation, const std::string& path) {
            if (operation == base::FileOperation::Rename && path.starts_with(folder)) released.wait();
            return 0;
        });
    }

    // Takes the hook out first so that later renames no longer enter it, then wakes those already
    // waiting inside.
    ~StalledDisk() {
        base::SetFileFaultHook(nullptr);
        _release.set_value();
    }

private:
    std::promise<void> _release;
};

// Member order matters here: strategy is created from host, and stats is bound to what strategy
// returns, so host must come first and stats last.
template <class Strategy>
class StrategyTest : public support::FrameworkTest {
protected:
    StrategyTest() {
        mirror.UseAsDevelopmentMirror();
        service = host->AddComponent<DownloadService>();
    }
    // Shuts down here, while the vectors that the callbacks write to through the captured pointer
    // still exist.
    ~StrategyTest() override { ShutDown(); }

    // Each call publishes under the next version number, so the first one in a test is version 1,
    // which the PathOf(1, ...) calls rely on.
    std::vector<ResourceInfo> Publish(const support::PatchFiles& files) {
        mirror.Publish(++version, files);
        return mirror.Entries(version);
    }

    // Takes the list by value, so a test can start the same entries twice. The folder is read
    // inside the completion callback, not after the await, so a file that lands later than the
    // report would be missing from filesAtReport.
    engine::Future<> Start(std::vector<ResourceInfo> files) {
        return engine::Spawn((*strategy.*EntryOf(*strategy))(
            std::move(files), service, folder, semaphore, "Android", [this](float value) { progress.push_back(value); },
            [this](bool success, const auto&) {
                outcomes.push_back(success);
                filesAtReport = support::InstalledFiles(folder);
            }));
    }

    support::PatchMirror mirror;
    int version = 0;
    std::string folder = data / "lab/scratch";
    CrossPlatformSemaphore semaphore{kPermits, kPermits};
    Handle<engine::SceneObject> host = engine::SceneObject::Create();
    Handle<DownloadService> service;
    Handle<Strategy> strategy = host->AddComponent<Strategy>();
    // Refers to the component made above. A test that puts another component into strategy has to
    // call GetStats() on it again.
    const std::remove_cvref_t<decltype(strategy->GetStats())>& stats = strategy->GetStats();

    std::vector<float> progress;
    std::vector<bool> outcomes;
    support::PatchFiles filesAtReport;
};

using Strategies =
    testing::Types<BatchDownloadOptimizer, AdaptiveBatchDownloader, PipelineBatchDownloader, HybridBatchDownloader>;
TYPED_TEST_SUITE(StrategyTest, Strategies);

TYPED_TEST(StrategyTest, HasEveryFileOnDiskWhenItReports) {
    const auto files = MakePatchFiles(230);
    this->Await(this->Start(this->Publish(files)));

    EXPECT_THAT(this->outcomes, ElementsAre(true));
    EXPECT_EQ(this->filesAtReport, files);
    EXPECT_EQ(this->stats.WrittenFiles, 230);
    // Multiplies by the first file's size, which holds only because MakePatchFiles makes them all
    // equally long.
    EXPECT_EQ(this->stats.DownloadedBytes, 230 * std::ssize(files.begin()->second));
    EXPECT_EQ(this->mirror.server.RequestCount(), 230);
    EXPECT_LE(this->mirror.server.PeakConcurrency(), kPermits);
    // Progress may repeat a value but must not fall back.
    EXPECT_TRUE(std::ranges::is_sorted(this->progress));
}

TYPED_TEST(StrategyTest, EndsAnEmptyListAtOnce) {
    // No frame is stepped between the start and the check, so an empty list has to finish within
    // the call itself.
    EXPECT_TRUE(this->Start({}).IsDone());
    EXPECT_THAT(this->outcomes, ElementsAre(true));
    EXPECT_THAT(this->progress, testing::IsEmpty());
}

// Of ten entries seven must fail: missing, forged, blocked/x twice and the three names that lead
// out of the folder. That leaves good and twice, the latter listed two times, hence at most three
// writes.
TYPED_TEST(StrategyTest, FailsWhatItCannotFetchOrWriteAndKeepsToItsFolder) {
    auto entries =
        this->Publish({{"good", "1"}, {"twice", "2"}, {"missing", "3"}, {"forged", "4"}, {"blocked/x", "5"}});
    this->mirror.server.Answer(this->mirror.PathOf(1, "missing"), {.status = 404});
    // As long as the published "4", so a check of the length alone would let it through.
    this->mirror.server.Serve(this->mirror.PathOf(1, "forged"), "x");
    support::FileFaults blocked("/blocked/");
    blocked.FailAll();
    // One name climbs with a slash, one with a backslash, and one is an absolute path.
    for (const std::string& name : {std::string("../x"), std::string("..\\x"), this->data / "lab/x"}) {
        entries.push_back({.name = name, .patchVer = 9});
    }
    // Gives the escaping names a successful reply, so that a failed request cannot be what keeps
    // them off the disk.
    this->mirror.server.Tamper([](const support::SeenRequest& request, support::Reply& reply) {
        if (request.path.ends_with("x") && !request.path.ends_with("blocked/x")) reply = {.body = "escaped"};
    });
    // Duplicates one entry that fails and one that succeeds. The assertion below guards the
    // assumption that blocked/x comes first in the list.
    entries.push_back(entries[0]);
    entries.push_back(*std::ranges::find(entries, "twice", &ResourceInfo::name));
    ASSERT_EQ(entries[0].name, "blocked/x");
    this->Await(this->Start(entries));

    EXPECT_THAT(this->outcomes, ElementsAre(false));
    EXPECT_EQ(this->stats.FailedFiles, 7);
    EXPECT_LE(this->stats.WrittenFiles, 3);
    // Looks at the parent of the target folder, because that is where an escaped x would turn up.
    EXPECT_THAT(support::InstalledFiles(this->data / "lab"),
                ElementsAre(testing::Pair("scratch/good", "1"), testing::Pair("scratch/twice", "2")));
    EXPECT_TRUE(this->ConsoleHas("❌ 写入失败 " + this->folder + "/blocked/x: "));
    EXPECT_TRUE(this->ConsoleHas("下载失败: missing"));
}

TYPED_TEST(StrategyTest, EndsWithItsComponentAndGivesThePermitsBack) {
    const auto entries = this->Publish(MakePatchFiles(30));
    this->mirror.server.Tamper([](const auto&, support::Reply& reply) { reply.stall = true; });
    const auto run = this->Start(entries);
    // Destroys the component only once each permit is held by a stalled request; otherwise the
    // permit check at the end would prove little.
    this->RunUntil([this] { return this->mirror.server.StalledCount() == kPermits; });
    engine::DestroyImmediate(this->strategy);
    this->Await(run);
    this->mirror.server.Release();
    this->Settle();

    EXPECT_THAT(this->outcomes, testing::IsEmpty());
    // A zero timeout does not wait, so taking all four in a row shows that none was lost with the
    // component.
    for (int i = 0; i < kPermits; ++i) EXPECT_TRUE(this->semaphore.WaitOne(0));
}

using SizeCappedTest = StrategyTest<BatchDownloadOptimizer>;

// The count cap is 50 files. The size cap admits exactly 200 MB, and one byte more starts a new
// batch. A 300 MB file exceeds the cap by itself and still gets a batch, after the small ones
// because of the ascending sort. Two lengths of INT64_MAX would overflow a plain sum, yet must end
// up apart.
TEST_F(SizeCappedTest, CutsTheSortedFilesAtEitherCap) {
    const std::pair<std::vector<ResourceInfo>, std::vector<size_t>> cases[] = {
        {Sized({{120, kMegabyte}}), {50, 50, 20}},
        {Sized({{2, 100 * kMegabyte}}), {2}},
        {Sized({{2, 100 * kMegabyte}, {1, 1}}), {2, 1}},
        {Sized({{1, 300 * kMegabyte}, {3, 1}}), {3, 1}},
        {Sized({{2, INT64_MAX}}), {1, 1}},
    };
    for (const auto& [files, counts] : cases) EXPECT_EQ(CountsOf(strategy->CreateSmartBatches(files)), counts);

    // File "0" is the long one and sorts last, so the forty equal files, "1" to "40", must follow
    // in their input order.
    const auto batches = strategy->CreateSmartBatches(Sized({{1, 9}, {40, 1}}));
    for (int i = 0; i < 40; ++i) EXPECT_EQ(batches[0].Resources[i].name, std::to_string(i + 1));
}

// Seven files in twos make four batches, so progress moves by a quarter each time. The percentage
// counts batches, not files: after three batches it reads 6/7 but 75.0%.
TEST_F(SizeCappedTest, ReportsEachBatchOnce) {
    strategy->batchSize = 2;
    Await(Start(Publish(MakePatchFiles(7))));
    EXPECT_THAT(progress, ElementsAre(0.25f, 0.5f, 0.75f, 1));
    EXPECT_TRUE(ConsoleHas("📊 累计进度: 6/7 (75.0%)"));
    EXPECT_GE(stats.ElapsedTime(), 4 * 0.5f);
}

using AdaptiveTest = StrategyTest<AdaptiveBatchDownloader>;

// With no reading, 32 files of 4 MB fill a batch at 128 MB. With 4096 MB free, small files stop at
// 100 per batch, and 10 MB files stop at 25, far below the quarter of 1024 MB. With 400 MB free, a
// quarter holds only five files of 20 MB, but the floor of twenty wins.
TEST_F(AdaptiveTest, CutsByAQuarterOfTheFreeMemoryButNeverBelowTwentyFiles) {
    EXPECT_THAT(CountsOf(strategy->CreateAdaptiveBatches(Sized({{70, 4 * kMegabyte}}))), ElementsAre(32, 32, 6));
    EXPECT_TRUE(ConsoleHas("⚠️ 无法获取Android内存信息: "));

    support::FakeAndroidMemory memory(4096 * kMegabyte);
    EXPECT_THAT(CountsOf(strategy->CreateAdaptiveBatches(Sized({{250, kMegabyte}}))), ElementsAre(100, 100, 50));
    EXPECT_THAT(CountsOf(strategy->CreateAdaptiveBatches(Sized({{30, 10 * kMegabyte}}))), ElementsAre(25, 5));
    memory.Set(400 * kMegabyte);
    EXPECT_THAT(CountsOf(strategy->CreateAdaptiveBatches(Sized({{30, 20 * kMegabyte}}))), ElementsAre(20, 10));
}

TEST_F(AdaptiveTest, WaitsOnceBeforeABatchThatMemoryIsShortFor) {
    support::FakeAndroidMemory memory(4096 * kMegabyte);
    strategy->memoryCheckInterval = 0.5;
    // One file more than the 100 a batch may hold, so there is a second batch to wait before.
    const auto run = Start(Publish(MakePatchFiles(101)));
    // A single byte, which the warning rounds down to 0MB.
    memory.Set(1);
    Await(run);

    EXPECT_THAT(outcomes, ElementsAre(true));
    EXPECT_EQ(stats.MemoryAdjustmentCount, 1);
    EXPECT_EQ(stats.MinAvailableMemory, 1);
    EXPECT_TRUE(ConsoleHas("⚠️ 内存不足警告！可用: 0MB"));
    const std::string atEnd = ConsoleText();
    // Spans four check intervals; a monitor still running would have a chance to write to the
    // console.
    Advance(2);
    EXPECT_EQ(ConsoleText(), atEnd) << "the monitor goes on";
}

using PipelineTest = StrategyTest<PipelineBatchDownloader>;

// The third file belongs to the second batch, so holding it back keeps that batch in its fetch
// while the first gets written. Stopping then leaves two files done and five of the seven failed.
// The second start shows that a stop does not outlast its run.
TEST_F(PipelineTest, WritesABatchWhileTheNextIsFetchedAndFailsTheRestWhenStopped) {
    strategy->batchSize = 2;
    const auto entries = Publish(MakePatchFiles(7));
    const std::string held = mirror.PathOf(1, entries[2].name);
    mirror.server.Tamper([held](const auto& request, support::Reply& reply) { reply.stall = request.path == held; });
    const auto run = Start(entries);
    RunUntil([this] { return stats.WrittenBatches == 1; });
    EXPECT_EQ(stats.DownloadedBatches, 1);

    strategy->Stop();
    mirror.server.Release();
    Await(run);
    EXPECT_THAT(outcomes, ElementsAre(false));
    EXPECT_EQ(filesAtReport.size(), 2);
    EXPECT_EQ(stats.FailedFiles, 5);

    Await(Start(entries));
    EXPECT_THAT(outcomes, ElementsAre(false, true));
    EXPECT_EQ(progress.back(), 1);
}

// With one file per batch, one is stuck in its write and two wait, so three are fetched and the
// fourth must not begin.
TEST_F(PipelineTest, BeginsNoBatchWhileTwoWaitForTheDisk) {
    strategy->batchSize = 1;
    const auto files = MakePatchFiles(5);
    std::optional<StalledDisk> disk(folder);
    const auto run = Start(Publish(files));
    RunUntil([this] { return stats.DownloadedBatches == 3; });
    // Gives a fourth batch time to begin wrongly before the console is checked.
    Advance(1);
    EXPECT_TRUE(ConsoleHas("[下载流水线] 处理批次 3"));
    EXPECT_FALSE(ConsoleHas("[下载流水线] 处理批次 4"));

    disk.reset();
    Await(run);
    EXPECT_EQ(filesAtReport, files);
    EXPECT_EQ(stats.MaxQueueDepth, 2);
}

// The exception travels through the future, so it is the await that throws.
TEST_F(PipelineTest, RefusesADepthThatWouldHang) {
    strategy->maxPipelineDepth = 0;
    EXPECT_THROW(Await(Start(Sized({{1, 1}}))), base::OutOfRangeError);
}

using HybridTest = StrategyTest<HybridBatchDownloader>;

// With adaptive sizing, 45 files go out as 20, 20 and 5: two full buffers through the queue and
// one flush. Without it the buffers hold 10, giving four full ones and a flush. With the pipeline
// off nothing is queued, but the five writes remain.
TEST_F(HybridTest, HandsOverFullBuffersAndFlushesTheRest) {
    const struct {
        bool adaptive, pipeline;
        int queuedBatches, batchWrites;
    } cases[] = {{true, true, 2, 3}, {false, true, 4, 5}, {false, false, 0, 5}};
    const auto files = MakePatchFiles(45);
    const auto entries = Publish(files);
    for (const auto& expected : cases) {
        // A new component and a new folder for each case keep counts and files of the earlier ones
        // out of the comparison.
        strategy = host->AddComponent<HybridBatchDownloader>();
        strategy->maxQueues = 1;
        strategy->maxWriteQueueDepth = 0;
        strategy->enableAdaptive = expected.adaptive;
        strategy->enablePipeline = expected.pipeline;
        folder += "-next";
        Await(Start(entries));
        EXPECT_EQ(filesAtReport, files);
        EXPECT_EQ(strategy->GetStats().WrittenBatches, expected.queuedBatches);
        EXPECT_EQ(strategy->GetStats().BatchWriteCount, expected.batchWrites);
    }
}

TEST_F(HybridTest, PausesItsWorkersWhileTooManyBatchesWaitForTheDisk) {
    // One worker queue with buffers of a single file, so that each file becomes a batch of its
    // own.
    strategy->maxQueues = strategy->maxBatchSize = strategy->minBatchSize = 1;
    const auto files = MakePatchFiles(8);
    std::optional<StalledDisk> disk(folder);
    const auto run = Start(Publish(files));
    // One is being written, and one more than the depth of 3 wait.
    RunUntil([this] { return stats.TotalBatches >= 5; });
    Advance(1);
    // Taking all the permits proves that no request holds one, so the workers are paused rather
    // than slow.
    for (int i = 0; i < kPermits; ++i) EXPECT_TRUE(semaphore.WaitOne(0)) << "a fetch is under way";
    EXPECT_EQ(stats.DownloadedFiles, 5);

    // The three remaining files cannot be fetched until these permits are back.
    for (int i = 0; i < kPermits; ++i) semaphore.Release();
    disk.reset();
    Await(run);
    EXPECT_EQ(filesAtReport, files);
}

// Exactly 100 MB does not count as low, so only the first sizing is counted after six seconds. One
// byte less does, and is shown rounded down as 99MB. The stalled reply keeps the run alive
// meanwhile.
TEST_F(HybridTest, SizesItsBuffersAgainOnlyWhenMemoryIsLow) {
    support::FakeAndroidMemory memory(100 * kMegabyte);
    mirror.server.Tamper([](const auto&, support::Reply& reply) { reply.stall = true; });
    const auto run = Start(Publish(MakePatchFiles(1)));
    Advance(6);
    EXPECT_EQ(stats.MemoryAdjustments, 1);

    memory.Set(100 * kMegabyte - 1);
    Advance(5);
    EXPECT_EQ(stats.MemoryAdjustments, 2);
    EXPECT_TRUE(ConsoleHas("⚠️ 内存不足: 99MB，调整缓冲区..."));
    mirror.server.Release();
    Await(run);
    EXPECT_THAT(outcomes, ElementsAre(true));
}

// x.bin is also the tail of a/x.bin, so matching by suffix would skip it wrongly. The second list
// still carries a/x.bin, as the skip message shows, and the count of two written files spans both
// runs.
TEST_F(HybridTest, SkipsOnlyTheWholeNamesThatItHasWritten) {
    Await(Start(Publish({{"a/x.bin", "nested"}})));
    Await(Start(Publish({{"x.bin", "top"}})));
    EXPECT_THAT(outcomes, ElementsAre(true, true));
    EXPECT_THAT(mirror.RequestedFiles(), ElementsAre("a/x.bin", "x.bin"));
    EXPECT_EQ(stats.WrittenFiles, 2);
    EXPECT_TRUE(ConsoleHas("⏭️ 跳过已下载: a/x.bin"));
}

// The pairs fit 200 divided by the number of queues, held between 5 and 20: 25 queues give 8, 5
// would give 40 and get 20, 50 would give 4 and get 5. Zero queues is refused even for an empty
// list.
TEST_F(HybridTest, SizesItsBuffersFromTheSettingsAlone) {
    const support::FakeAndroidMemory memory(64 * kMegabyte);
    for (const auto& [queues, size] : {std::pair{5, 20}, {25, 8}, {50, 5}}) {
        strategy->maxQueues = queues;
        Await(Start({}));
        EXPECT_TRUE(ConsoleHas(Format("📊 自适应调整缓冲区: {0}文件/队列 (可用内存: 64MB)", size))) << queues;
    }
    strategy->maxQueues = 0;
    EXPECT_THROW(Await(Start({})), base::OutOfRangeError);
}

}  // namespace
}  // namespace lumbra::PatchDownloader
