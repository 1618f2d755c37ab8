/*
 * Runs three download strategies over one shared list of files and logs how they rank by total
 * time. A button press leads through a TestMethod wrapper to the template Test, which makes sure
 * the list is there, runs the strategy through the base harness and turns that strategy's own
 * statistics into a MethodResult. The result lands in the strategy's slot of `results`, which
 * PrintComparisonResults reads once all three have run. The base OnStart has to come before any
 * test, since it makes the service and the semaphore that the runs use.
 */
#include "patch_lab/harnesses/batch_download_comparison.h"

#include "base/reflection/type_builder.h"
#include "engine/async/waits.h"
#include "engine/ui/controls/button.h"
#include "patch_lab/strategies/adaptive_batch_downloader.h"
#include "patch_lab/strategies/batch_download_optimizer.h"
#include "patch_lab/strategies/pipeline_batch_downloader.h"

namespace lumbra::PatchDownloader {
namespace {

using MethodResult = BatchDownloadComparison::MethodResult;

// Waited between two strategies in TestAllMethods, so twice in a full run: 4 seconds that lie
// outside the strategies' own runs.
constexpr double kPauseSeconds = 2;

// There is one overload for each strategy's statistics type, so the generic callback in Test can
// call ResultOf whichever strategy ran. The shared figures go through StrategyResult::Of; only the
// name and the extra text differ.
MethodResult ResultOf(bool success, const BatchDownloadOptimizer::BatchStats& stats) {
    return {StrategyResult::Of("方案A：按文件数量分批", success, stats), Format("批次数: {0}", stats.TotalBatches)};
}

MethodResult ResultOf(bool success, const AdaptiveBatchDownloader::AdaptiveStats& stats) {
    return {StrategyResult::Of("方案B：自适应内存监控", success, stats),
            Format("批次数: {0}, 内存调整: {1}次", stats.TotalBatches, stats.MemoryAdjustmentCount)};
}

MethodResult ResultOf(bool success, const PipelineBatchDownloader::PipelineStats& stats) {
    return {StrategyResult::Of("方案C：流水线式", success, stats),
            Format("下载速度: {0:F2}MB/s, 写入速度: {1:F2}MB/s, 并行效率: {2:F2}x", stats.DownloadSpeedMBps(),
                   stats.WriteSpeedMBps(), stats.ParallelEfficiency())};
}

// Expects the order that Rank gives, fastest first, and does no sorting of its own.
void LogTable(const std::vector<MethodResult>& ranking) {
    Log("\n📈 详细对比:");
    Log("方案        | 耗时(秒) | 速度(MB/s) | 成功率");
    Log("-----------|---------|-----------|-------");
    for (const MethodResult& result : ranking) {
        Log("{0,-10} | {1,7:F1} | {2,9:F2} | {3,6:P1}", result.MethodName, result.TotalTime, result.AverageSpeedMBps,
            result.SuccessRate());
    }
}

// The caller passes the front of the ranking, so it must have ruled out an empty one. Total time
// alone made the choice, not the speed printed here.
void LogRecommendation(const MethodResult& fastest) {
    Log("\n💡 推荐方案:");
    Log("   {0} (最快)", fastest.MethodName);
    Log("   平均速度: {0:F2}MB/s", fastest.AverageSpeedMBps);
    Log("   {0}", fastest.AdditionalInfo);
}

}  // namespace

void BatchDownloadComparison::Reflect(base::TypeBuilder<BatchDownloadComparison>& type) {
    type.Base<StrategyHarness>()
        .Field<&BatchDownloadComparison::testMethodAButton>("testMethodAButton")
        .Field<&BatchDownloadComparison::testMethodBButton>("testMethodBButton")
        .Field<&BatchDownloadComparison::testMethodCButton>("testMethodCButton");
}

void BatchDownloadComparison::OnStart() {
    StrategyHarness::OnStart();
    StartOnClick(testMethodAButton, Bind<&BatchDownloadComparison::TestMethodA>(this));
    StartOnClick(testMethodBButton, Bind<&BatchDownloadComparison::TestMethodB>(this));
    StartOnClick(testMethodCButton, Bind<&BatchDownloadComparison::TestMethodC>(this));
    Log("📊 批量下载对比测试脚本已初始化");
    Log("配置: platform={0}, targetResv={1}, 并发={2}", platform, targetResv, maxConcurrent);
}

Task<bool> BatchDownloadComparison::PrepareTestResources() {
    // Once the list has entries it is reused, so a later change of `platform` or `targetResv`
    // fetches nothing new. An empty list counts as not fetched, and the next test tries again.
    if (!testResources.IsEmpty()) {
        Log("✅ 已有测试资源: {0} 个文件", testResources.Count());
    } else if (!co_await FetchTestResources()) {
        UpdateStatus("清单下载失败");
    } else if (testResources.IsEmpty()) {
        LogError("❌ 清单解析失败或资源为空");
        UpdateStatus("清单解析失败");
    } else {
        Log("✅ 测试资源准备完成: {0} 个文件, 总大小: {1}MB", testResources.Count(),
            testResources.TotalLength() / kMegabyte);
        UpdateStatus(Format("准备完成: {0} 个文件", testResources.Count()));
    }
    // Holds for all four branches: after a failed fetch the list is still empty, because
    // FetchTestResources assigns it only on success.
    co_return !testResources.IsEmpty();
}

// `Strategy` is deduced from the class that the member pointer `entry` belongs to, and its
// OnComplete then fixes the type of the completion callback.
template <class Strategy>
Task<> BatchDownloadComparison::Test(const char* letter, const char* title,
                                     EntryRoutine<Strategy, typename Strategy::OnComplete> entry,
                                     std::optional<MethodResult>& slot) {
    // Leaves `slot` as it was, so an earlier result of this strategy still counts in a comparison.
    if (!co_await PrepareTestResources()) co_return;
    Log("\n========== 开始测试方案{0}：{1} ==========", letter, title);
    UpdateStatus(Format("测试方案{0}...", letter));
    const auto show = [&](float progress) {
        UpdateProgress(progress);
        UpdateStatus(Format("方案{0}: {1:P1}", letter, progress));
    };
    // The assignment yields the slot itself, so PrintResult gets what has just been stored. Both
    // lambdas may refer to this coroutine's parameters because RunStrategy is awaited here, which
    // keeps the frame alive until the run ends.
    const auto record = [&slot](bool success, const auto& stats) { PrintResult(slot = ResultOf(success, stats)); };
    co_await RunStrategy(entry, show, record);
    Log("========== 方案{0}测试完成 ==========\n", letter);
}

// Not a coroutine itself, it only hands on the task of Test. The arguments outlast this call: two
// string literals and a slot inside the component.
Task<> BatchDownloadComparison::TestMethodA() {
    return Test("A", "按文件数量分批", &BatchDownloadOptimizer::BatchDownloadResources, results.MethodA);
}

Task<> BatchDownloadComparison::TestMethodB() {
    return Test("B", "自适应内存监控", &AdaptiveBatchDownloader::AdaptiveBatchDownloadResources, results.MethodB);
}

Task<> BatchDownloadComparison::TestMethodC() {
    return Test("C", "流水线式批量下载", &PipelineBatchDownloader::PipelineDownloadResources, results.MethodC);
}

Task<> BatchDownloadComparison::TestAllMethods() {
    // Each Test checks again, but this check ends the run at once when there are no files, instead
    // of trying three times with pauses between.
    if (!co_await PrepareTestResources()) co_return;
    Log("\n🔬 ========== 开始完整对比测试 ==========");
    Log("测试数据: {0} 个文件, 总大小: {1}MB", testResources.Count(), testResources.TotalLength() / kMegabyte);
    co_await TestMethodA();
    co_await engine::Delay(kPauseSeconds);
    co_await TestMethodB();
    co_await engine::Delay(kPauseSeconds);
    co_await TestMethodC();
    PrintComparisonResults();
}

void BatchDownloadComparison::PrintResult(const std::optional<MethodResult>& result) {
    if (!result) return;
    Log("\n📊 {0} - 测试结果:", result->MethodName);
    Log("   状态: {0}", result->Success ? "✅ 成功" : "❌ 失败");
    Log("   文件数: {0}/{1}", result->SuccessFiles, result->TotalFiles);
    Log("   失败数: {0}", result->FailedFiles);
    Log("   总大小: {0}MB", result->TotalBytes / kMegabyte);
    Log("   总耗时: {0:F1}秒", result->TotalTime);
    Log("   平均速度: {0:F2}MB/s", result->AverageSpeedMBps);
    if (!result->AdditionalInfo.empty()) Log("   额外信息: {0}", result->AdditionalInfo);
}

void BatchDownloadComparison::PrintComparisonResults() const {
    Log("\n🏆 ========== 三方案对比结果 ==========");
    // Empty slots drop out, so the ranking has from zero to three entries. A slot holds the latest
    // finished run of its strategy, which may have been started by its own button.
    const std::vector<MethodResult> ranking = Rank({results.MethodA, results.MethodB, results.MethodC});
    if (ranking.empty()) return LogWarning("⚠️ 没有完成的测试结果");

    Log("\n📊 性能排名（按总耗时）:");
    for (size_t position = 0; position < ranking.size(); ++position) {
        const MethodResult& result = ranking[position];
        LogPlace(position, result);
        Log("   成功率: {0:P1}", result.SuccessRate());
        // The first place would only be compared with itself, at 0%.
        if (position > 0) LogSlowdown(result, ranking.front());
    }
    LogTable(ranking);
    LogRecommendation(ranking.front());
    Log("\n========== 对比测试完成 ==========\n");
}

}  // namespace lumbra::PatchDownloader
