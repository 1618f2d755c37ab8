#include <gmock/gmock.h>

#include "patch_lab/harnesses/batch_download_comparison.h"
#include "patch_lab/harnesses/batch_download_test_controller.h"
#include "patch_lab/harnesses/quick_batch_test.h"
#include "patch_lab/harnesses/ultimate_batch_comparison.h"
#include "patch_lab/panels/widgets.h"
#include "patch_lab/strategies/batch_strategy.h"
#include "support/patch/downloader_test.h"

namespace lumbra::PatchDownloader {
namespace {

using enum DownloaderBatchMode;
using testing::HasSubstr;
using testing::Not;

class BatchHarnessTest : public support::DownloaderTest {
protected:
    BatchHarnessTest() {
        mirror.UseAsDevelopmentMirror();
        mirror.Publish(1, support::MakePatchFiles(12));
        Aim(1);
    }

    /// It starts in the next frame.
    template <class Harness>
    Handle<Harness> Add() {
        const auto harness = host->AddComponent<Harness>();
        if constexpr (std::derived_from<Harness, StrategyHarness>) {
            harness->platform = "Android";
            harness->targetResv = 1;
            harness->outputDir = scratch;
        }
        return harness;
    }

    void RunUntilLogged(const std::string& text) {
        RunUntil([&] { return ConsoleHas(text); });
    }

    /// Whether the console has the texts in this order.
    testing::AssertionResult Logged(std::initializer_list<std::string_view> texts) const {
        const std::string console = ConsoleText();
        size_t position = 0;
        for (const std::string_view text : texts) {
            position = console.find(text, position);
            if (position == std::string::npos) return testing::AssertionFailure() << text << " is not in\n" << console;
        }
        return testing::AssertionSuccess();
    }

    Handle<engine::SceneObject> host = engine::SceneObject::Create();
    std::string scratch = data / "scratch";
};

template <class Widget>
Handle<Widget> NewWidget() {
    return engine::SceneObject::Create()->AddComponent<Widget>();
}

StrategyResult Timed(std::string name, float seconds) {
    return {.MethodName = std::move(name),
            .TotalFiles = 4,
            .SuccessFiles = 3,
            .TotalTime = seconds,
            .AverageSpeedMBps = 1.125f};
}

TEST_F(BatchHarnessTest, ComparisonRunsThreeStrategiesOnOneManifest) {
    const auto harness = Add<BatchDownloadComparison>();
    harness->testAllButton = NewWidget<Button>();
    harness->statusText = NewWidget<Text>();
    harness->progressBar = NewWidget<Slider>();
    Step();
    harness->testAllButton->onClick.Raise();
    RunUntilLogged("对比测试完成");
    Step();

    EXPECT_EQ(support::InstalledFiles(scratch), mirror.Files(1));
    EXPECT_EQ(mirror.server.RequestCount(), 1 + 3 * 12);
    for (const auto& result : {harness->results.MethodA, harness->results.MethodB, harness->results.MethodC}) {
        EXPECT_TRUE(result.value().Success);
        EXPECT_EQ(result->SuccessFiles, 12);
    }
    EXPECT_EQ(harness->statusText->GetText(), "方案C: 100.0%");
    EXPECT_EQ(harness->progressBar->Value(), 1);
    EXPECT_FALSE(host->FindComponent<BatchStrategy>());
}

TEST_F(BatchHarnessTest, ComparisonRunsNothingWithoutFiles) {
    const auto harness = Add<BatchDownloadComparison>();
    harness->statusText = NewWidget<Text>();
    Step();
    mirror.PublishManifest(1, {});
    Await(harness->TestMethodB());
    EXPECT_EQ(harness->statusText->GetText(), "清单解析失败");
    mirror.server.Stop();
    Await(harness->TestAllMethods());
    EXPECT_EQ(harness->statusText->GetText(), "清单下载失败");
    harness->PrintComparisonResults();
    EXPECT_TRUE(ConsoleHas("⚠️ 没有完成的测试结果"));
}

TEST_F(BatchHarnessTest, ComparisonRanksByTimeAndKeepsTheOrderOfTies) {
    const auto harness = Add<BatchDownloadComparison>();
    harness->results = {{{Timed("A", 3)}}, {{Timed("B", 3)}}, {{Timed("方案C：流水线式", 2), "note"}}};
    harness->PrintComparisonResults();
    EXPECT_TRUE(Logged({"🥇 第1名: 方案C", "🥈 第2名: A", "比最快慢: 50.0%", "🥉 第3名: B",
                        "方案C：流水线式   |     2.0 |      1.13 |  75.0%", "方案C：流水线式 (最快)", "note"}));
}

TEST_F(BatchHarnessTest, BenchmarkRunsTheChosenEntriesAndSparesALiveUpdate) {
    const auto harness = Add<UltimateBatchComparison>();
    harness->testMethodB = false;
    harness->maxConcurrent = 3;
    Step();
    Await(harness->TestAllMethods());

    EXPECT_EQ(support::InstalledFiles(scratch), mirror.Files(1));
    EXPECT_EQ(mirror.server.RequestCount(), 1 + 3 * 12);
    EXPECT_LE(mirror.server.PeakConcurrency(), 3);
    EXPECT_FALSE(harness->results.MethodB);
    EXPECT_EQ(harness->results.Existing.value().DiskIOCount, 12);
    EXPECT_EQ(harness->results.Hybrid.value().SpecialInfo, "I/O减少: 16.7%");
    EXPECT_THAT(downloader->GetManifestPath(), HasSubstr(scratch));

    Aim(1);
    mirror.server.Tamper([](const auto&, support::Reply& reply) { reply.stall = true; });
    downloader->StartBatchOptimizedDownload(QueueBatch);
    harness->StartRoutine(harness->TestAllMethods());
    EXPECT_THAT(downloader->GetManifestPath(), Not(HasSubstr(scratch)));
}

TEST_F(BatchHarnessTest, BenchmarkPrintsNoTableForThePlaceholderAlone) {
    const auto harness = Add<UltimateBatchComparison>();
    harness->results.Existing = {Timed("existing", 0), 0, 1000};
    harness->PrintUltimateComparison();
    EXPECT_FALSE(ConsoleHas("性能排名"));

    harness->results.MethodA = {Timed("A", 0), 0, 50};
    harness->results.MethodB = harness->results.MethodC = {Timed("other", 1)};
    harness->results.Hybrid = {Timed("🚀 极端融合方案", 2), 3 * kMegabyte, 7, "note"};
    harness->PrintUltimateComparison();
    EXPECT_TRUE(
        Logged({"🥇 第1名: A", "   第4名: 🚀", "🚀 极端融合方案        |     2.0 |      1.13 |       3 |      7 | note",
                "最优方案: A", "I/O减少: 1900%", "预计加速: 950% - 1330%", "推荐方案", "   - note", "🏆 测试完成"}));
    EXPECT_FALSE(ConsoleHas("比最快慢"));
}

TEST_F(BatchHarnessTest, QuickTestTimesFourModesAndTellsFailures) {
    const auto harness = Add<QuickBatchTest>();
    RunUntilLogged("批量下载测试完成");
    EXPECT_TRUE(Logged({"(10队列)】 ✅", "(批量优化)】 ✅", "(自适应内存)】 ✅", "(流水线并行)】 ✅", "最快方案"}));
    EXPECT_EQ(Installed(), mirror.Files(1));
    EXPECT_EQ(mirror.RequestedFiles().size(), 4 * 12) << "a mode was timed resuming another";

    mirror.server.Stop();
    Await(harness->RunTests());
    EXPECT_TRUE(Logged({"(10队列)】 ❌", "(批量优化)】 ❌", "(自适应内存)】 ❌", "(流水线并行)】 ❌"}));
}

TEST_F(BatchHarnessTest, QuickTestComparesWithNoBatching) {
    const auto harness = Add<QuickBatchTest>();
    harness->results["Disabled"] = {Disabled, 0, 60};
    harness->PrintFinalResults();
    EXPECT_THAT(ConsoleText(), testing::AllOf(Not(HasSubstr("加速比")), Not(HasSubstr("最快方案"))));

    harness->results["AutoSelect"] = {AutoSelect, 0, 30};
    harness->results["QueuePipeline"] = {QueuePipeline, 0, 120};
    harness->results["QueueBatch"] = {QueueBatch, 10, 40};
    harness->PrintFinalResults();
    EXPECT_TRUE(Logged(
        {"加速比: 2.00x", "性能提升: 50.0%", "加速比: 0.50x", "性能提升: -100.0%", "🚀 最快方案: 自动选择 (30.0秒)"}));
}

TEST_F(BatchHarnessTest, PanelKeepsACancelledTestApartFromTheNext) {
    const auto panel = Add<BatchDownloadTestController>();
    for (auto* button : {&panel->btnQueueBatch, &panel->btnQueuePipeline, &panel->btnCancel})
        *button = NewWidget<Button>();
    for (auto* text : {&panel->resultsText, &panel->txtOriginalResult, &panel->txtQueueBatchResult})
        *text = NewWidget<Text>();
    Step();
    const std::string held = mirror.PathOf(1, mirror.Entries(1)[0].name);
    mirror.server.Tamper([held](const auto& request, support::Reply& reply) { reply.stall = request.path == held; });
    panel->btnQueueBatch->onClick.Raise();
    RunUntil([this] { return mirror.server.StalledCount() == 1; });
    panel->btnQueuePipeline->onClick.Raise();
    EXPECT_TRUE(ConsoleHas("⚠️ 测试已在进行中"));

    // The strategy does not heed the cancel, and fetches all its files.
    panel->btnCancel->onClick.Raise();
    EXPECT_TRUE(panel->btnQueuePipeline->Interactable());
    panel->btnQueuePipeline->onClick.Raise();
    mirror.server.Release();
    RunUntil([&] { return !panel->testResults.empty(); });
    EXPECT_FALSE(panel->btnQueuePipeline->Interactable());
    RunUntil([&] { return !panel->IsTesting(); });

    EXPECT_EQ(mirror.server.RequestCount(held), 2);
    EXPECT_THAT(panel->resultsText->GetText(),
                testing::ContainsRegex("【QueueBatch】.*❌ 失败\n\n【QueuePipeline】.*✅ 成功"));
    EXPECT_EQ(panel->txtQueueBatchResult->GetColor(), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(panel->txtOriginalResult->GetText(), "未测试");
    EXPECT_FALSE(panel->btnCancel->Interactable());
}

}  // namespace
}  // namespace lumbra::PatchDownloader
