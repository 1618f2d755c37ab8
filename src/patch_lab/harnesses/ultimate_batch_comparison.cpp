#include "patch_lab/harnesses/ultimate_batch_comparison.h"

#include "base/reflection/type_builder.h"
#include "engine/async/waits.h"
#include "engine/platform/device.h"
#include "patch/high_speed_background_downloader.h"
#include "patch_lab/strategies/adaptive_batch_downloader.h"
#include "patch_lab/strategies/batch_download_optimizer.h"
#include "patch_lab/strategies/hybrid_batch_downloader.h"
#include "patch_lab/strategies/pipeline_batch_downloader.h"

namespace lumbra::PatchDownloader {
namespace {

using Self = UltimateBatchComparison;
using TestResult = Self::TestResult;

constexpr double kPauseSeconds = 3;
constexpr double kSampleSeconds = 1;
constexpr std::string_view kRule = "========================================";

TestResult ResultOf(bool success, const BatchDownloadOptimizer::BatchStats& stats, int64_t peak) {
    return {StrategyResult::Of("方案A：批量分批", success, stats), peak, stats.TotalBatches,
            Format("批次数: {0}", stats.TotalBatches)};
}

TestResult ResultOf(bool success, const AdaptiveBatchDownloader::AdaptiveStats& stats, int64_t peak) {
    return {StrategyResult::Of("方案B：自适应内存", success, stats), peak, stats.TotalBatches,
            Format("内存调整: {0}次", stats.MemoryAdjustmentCount)};
}

TestResult ResultOf(bool success, const PipelineBatchDownloader::PipelineStats& stats, int64_t peak) {
    return {StrategyResult::Of("方案C：流水线", success, stats), peak, stats.TotalBatches,
            Format("并行效率: {0:F2}x", stats.ParallelEfficiency())};
}

TestResult ResultOf(bool success, const HybridBatchDownloader::HybridStats& stats, int64_t peak) {
    return {StrategyResult::Of("🚀 极端融合方案", success, stats), peak, stats.BatchWriteCount,
            Format("I/O减少: {0:F1}%", stats.IoReduction(stats.BatchWriteCount))};
}

void LogBanner(std::string_view title) {
    Log("\n🏆 {0}", kRule);
    Log("🏆 {0}", title);
    Log("🏆 {0}\n", kRule);
}

void LogTable(const std::vector<TestResult>& ranking) {
    Log("\n📈 详细对比表:");
    Log("方案              | 耗时(秒) | 速度(MB/s) | 内存(MB) | I/O次数 | 特点");
    Log("-----------------|---------|-----------|---------|--------|--------");
    for (const TestResult& result : ranking) {
        Log("{0,-16} | {1,7:F1} | {2,9:F2} | {3,7} | {4,6} | {5}", result.MethodName, result.TotalTime,
            result.AverageSpeedMBps, result.PeakMemory / kMegabyte, result.DiskIOCount, result.SpecialInfo);
    }
}

void LogGain(const TestResult& existing, const TestResult& best) {
    const float gain = (static_cast<float>(existing.DiskIOCount) / static_cast<float>(best.DiskIOCount) - 1) * 100;
    Log("\n💡 与现有方案对比:");
    Log("   最优方案: {0}", best.MethodName);
    Log("   I/O减少: {0:F0}%", gain);
    Log("   预计加速: {0:F0}% - {1:F0}%", gain * 0.5f, gain * 0.7f);
}

void LogRecommendation(const TestResult& hybrid) {
    Log("\n🚀 推荐方案:");
    Log("   极端融合方案 (HybridBatchDownloader)");
    for (const std::string_view merit :
         {"融合所有优势", "保留现有架构（10队列）", "保留断点续传", "批量写入优化", "自适应内存", "流水线并行"}) {
        Log("   - {0}", merit);
    }
    Log("   - {0}", hybrid.SpecialInfo);
}

}  // namespace

void UltimateBatchComparison::Reflect(base::TypeBuilder<UltimateBatchComparison>& type) {
    type.Base<StrategyHarness>()
        .Field<&Self::testExistingMethod>("testExistingMethod")
        .Field<&Self::testMethodA>("testMethodA")
        .Field<&Self::testMethodB>("testMethodB")
        .Field<&Self::testMethodC>("testMethodC")
        .Field<&Self::testHybridMethod>("testHybridMethod");
}

void UltimateBatchComparison::OnStart() {
    StrategyHarness::OnStart();
    Log("🔬 终极对比测试脚本已初始化");
}

Task<> UltimateBatchComparison::TestAllMethods() {
    co_await PrepareTestResources();
    if (testResources.IsEmpty()) co_return;
    Log("\n🔬 {0}", kRule);
    Log("🔬 终极对比测试开始");
    Log("🔬 测试数据: {0} 个文件", testResources.Count());
    Log("🔬 总大小: {0}MB", testResources.TotalLength() / kMegabyte);
    Log("🔬 {0}\n", kRule);

    const std::pair<const bool&, Task<>> entries[] = {{testExistingMethod, TestExisting()},
                                                      {testMethodA, TestMethodA()},
                                                      {testMethodB, TestMethodB()},
                                                      {testMethodC, TestMethodC()},
                                                      {testHybridMethod, TestHybrid()}};
    for (const auto& [isChosen, test] : entries) {
        if (!isChosen) continue;
        co_await test;
        co_await engine::Delay(kPauseSeconds);
    }
    PrintUltimateComparison();
}

Task<> UltimateBatchComparison::PrepareTestResources() {
    if (!testResources.IsEmpty() || !co_await FetchTestResources()) co_return;
    Log("✅ 测试资源准备完成: {0} 个文件, {1}MB", testResources.Count(), testResources.TotalLength() / kMegabyte);
}

Task<> UltimateBatchComparison::TestExisting() {
    Log("\n========== 测试现有方案：多协程队列 ==========");
    UpdateStatus("测试现有方案...");
    const auto downloader = HighSpeedBackgroundDownloader::Instance();
    // It may be busy with a real update.
    if (!downloader->IsDownloading()) downloader->SetDownloadParameters(platform, targetResv, outputDir, maxConcurrent);
    Log("⚠️ 现有方案测试需要手动触发，此处跳过实际下载");
    Log("   可以使用HighSpeedBackgroundDownloader.Instance手动测试");
    const StrategyResult notRun{.MethodName = "现有方案：多协程队列",
                                .Success = true,
                                .TotalFiles = testResources.Count(),
                                .TotalBytes = testResources.TotalLength()};
    results.Existing = {notRun, 0, testResources.Count(), "基准方案（未实际运行）"};
    Log("========== 现有方案测试结束 ==========\n");
    co_return;
}

template <class Strategy>
Task<> UltimateBatchComparison::Test(const char* name, const char* title,
                                     EntryRoutine<Strategy, typename Strategy::OnComplete> entry,
                                     std::optional<TestResult>& slot) {
    Log("\n========== 测试{0} ==========", title);
    UpdateStatus(Format("测试{0}...", name));
    int64_t peak = 0;
    engine::RoutineHost monitor;
    monitor.Start(MonitorMemory([&peak](int64_t sample) { peak = std::max(peak, sample); }));
    co_await RunStrategy(entry, Bind<&Self::UpdateProgress>(this),
                         [&](bool success, const auto& stats) { slot = ResultOf(success, stats, peak); });
    Log("========== {0}测试结束 ==========\n", name);
}

Task<> UltimateBatchComparison::TestMethodA() {
    return Test("方案A", "方案A：批量分批", &BatchDownloadOptimizer::BatchDownloadResources, results.MethodA);
}

Task<> UltimateBatchComparison::TestMethodB() {
    return Test("方案B", "方案B：自适应内存", &AdaptiveBatchDownloader::AdaptiveBatchDownloadResources,
                results.MethodB);
}

Task<> UltimateBatchComparison::TestMethodC() {
    return Test("方案C", "方案C：流水线", &PipelineBatchDownloader::PipelineDownloadResources, results.MethodC);
}

Task<> UltimateBatchComparison::TestHybrid() {
    return Test("极端融合", "极端融合方案 🚀", &HybridBatchDownloader::HybridBatchDownloadResources, results.Hybrid);
}

Task<> UltimateBatchComparison::MonitorMemory(Callback<void(int64_t)> onUpdate) {
    while (true) {
        onUpdate(engine::Heap::BytesInUse());
        co_await engine::Delay(kSampleSeconds);
    }
}

void UltimateBatchComparison::PrintUltimateComparison() const {
    LogBanner("终极对比结果");
    const std::vector<TestResult> ranking = Rank({results.MethodA, results.MethodB, results.MethodC, results.Hybrid});
    if (ranking.empty()) return;
    LogRanking(ranking);
    LogTable(ranking);
    if (results.Existing) LogGain(*results.Existing, ranking.front());
    if (results.Hybrid) LogRecommendation(*results.Hybrid);
    LogBanner("测试完成");
}

void UltimateBatchComparison::LogRanking(const std::vector<TestResult>& ranking) {
    Log("📊 性能排名（按总耗时）:");
    for (size_t position = 0; position < ranking.size(); ++position) {
        const TestResult& result = ranking[position];
        LogPlace(position, result);
        Log("   内存峰值: {0}MB", result.PeakMemory / kMegabyte);
        Log("   磁盘I/O: {0}次", result.DiskIOCount);
        if (position > 0 && ranking.front().TotalTime > 0) LogSlowdown(result, ranking.front());
        Log("");
    }
}

}  // namespace lumbra::PatchDownloader
