/*
 * Times the downloader's batch modes and logs a summary with the unbatched mode as the baseline.
 * OnStart or ManualStartTest launches RunTests, which awaits TestMode for one mode or for the
 * compared ones in turn, so that their runs don't overlap. Each timing is stored in `results`
 * under the mode's text, and PrintFinalResults looks it up there by the same text.
 * ManualTestSingleMode runs TestMode directly and so prints no summary.
 */
#include "patch_lab/harnesses/quick_batch_test.h"

#include "base/reflection/type_builder.h"
#include "engine/application.h"
#include "engine/async/waits.h"
#include "patch/high_speed_background_downloader.h"
#include "patch/log.h"

namespace lumbra::PatchDownloader {
namespace {

using enum DownloaderBatchMode;

// Sets the order of both the runs and the summary. Disabled comes first, so the baseline is
// printed before the modes that are measured against it.
constexpr DownloaderBatchMode kComparedModes[] = {Disabled, QueueBatch, QueueAdaptive, QueuePipeline};
// Every mode is polled at the same interval, so each time may run over by up to about half a
// second. Smaller differences between modes say little.
constexpr double kPollSeconds = 0.5;
constexpr double kPauseSeconds = 2;

struct ModeLabel {
    std::string icon;
    std::string name;
};

ModeLabel LabelOf(DownloaderBatchMode mode) {
    switch (mode) {
        case Disabled: return {"🔵", "原始方案 (10队列)"};
        case QueueBatch: return {"⭐", "Queue+A (批量优化)"};
        case QueueAdaptive: return {"🧠", "Queue+B (自适应内存)"};
        case QueuePipeline: return {"🚀", "Queue+C (流水线并行)"};
        case AutoSelect: return {"🤖", "自动选择"};
    }
    // Reached by a value that has no case above; it is shown by its own text.
    return {"❓", base::ToText(mode)};
}

}  // namespace

void QuickBatchTest::Reflect(base::TypeBuilder<QuickBatchTest>& type) {
    type.Base<Component>()
        .Field<&QuickBatchTest::autoStartOnPlay>("autoStartOnPlay")
        .Field<&QuickBatchTest::testAllModes>("testAllModes")
        .Field<&QuickBatchTest::singleTestMode>("singleTestMode")
        .Field<&QuickBatchTest::targetResv>("targetResv")
        .Method<&QuickBatchTest::ManualStartTest>("ManualStartTest")
        .Method<&QuickBatchTest::ManualTestSingleMode>("ManualTestSingleMode");
}

void QuickBatchTest::OnStart() {
    Log("🧪 快速批量下载测试启动");
    if (autoStartOnPlay) StartRoutine(RunTests());
}

void QuickBatchTest::ManualStartTest() { StartIfPlaying(RunTests()); }

void QuickBatchTest::ManualTestSingleMode() { StartIfPlaying(TestMode(singleTestMode)); }

void QuickBatchTest::StartIfPlaying(Task<> test) {
    // Both manual entries pass through here, so neither starts a routine outside play mode.
    if (!engine::Application::IsPlaying()) return LogWarning("⚠️ 请在Play模式下运行测试");
    StartRoutine(std::move(test));
}

Task<> QuickBatchTest::RunTests() {
    Log("========== 批量下载测试开始 ==========");
    Log("测试模式: {0}", testAllModes ? "全部模式" : base::ToText(singleTestMode));
    InitializeDownloader();
    if (testAllModes) {
        for (const BatchMode mode : kComparedModes) {
            // Waits before each mode but the first, which makes three pauses for four modes and
            // none after the last.
            if (mode != kComparedModes[0]) co_await engine::Delay(kPauseSeconds);
            co_await TestMode(mode);
        }
    } else {
        co_await TestMode(singleTestMode);
    }
    PrintFinalResults();
    Log("========== 批量下载测试完成 ==========");
}

void QuickBatchTest::InitializeDownloader() {
    // The returned handle is not kept, because TimeBatchMode fetches the instance for each run.
    HighSpeedBackgroundDownloader::Instance();
    Log("✅ 使用现有下载器实例");
}

Task<> QuickBatchTest::TestMode(BatchMode mode) {
    Log("\n---------- 测试开始: {0} ----------", mode);
    const TestResult result = co_await TimeBatchMode(mode, kPollSeconds);
    // A repeated test of a mode overwrites its earlier timing.
    results[base::ToText(mode)] = result;
    Log("✅ 测试完成: {0}", mode);
    Log("   耗时: {0:F1}秒", result.Duration());
    Log("---------- 测试结束: {0} ----------\n", mode);
}

void QuickBatchTest::PrintFinalResults() const {
    if (results.empty()) return LogWarning("⚠️ 没有测试结果");
    Log("\n========== 📊 测试结果汇总 ==========\n");
    // Modes without a result are passed over, so the summary also works after a single test.
    for (const BatchMode mode : kComparedModes) {
        if (const TestResult* result = FindResult(mode)) PrintResult(*result);
    }
    // A lone result has nothing to be compared with. With Disabled and one other mode, that other
    // mode is named even if it took longer.
    if (const auto fastest = GetFastestMode(); fastest && results.size() > 1) {
        Log("🚀 最快方案: {0} ({1:F1}秒)", GetModeName(fastest->Mode), fastest->Duration());
    }
    Log("========== 测试结果汇总结束 ==========\n");
}

void QuickBatchTest::PrintResult(const TestResult& result) const {
    Log("{0} 【{1}】 {2}", GetModeIcon(result.Mode), GetModeName(result.Mode), result.Success ? "✅" : "❌");
    Log("   耗时: {0:F1}秒", result.Duration());
    // Needs a timing of Disabled. With 20 s for it and 16 s for this mode, the speedup is 20 / 16
    // = 1.25x and the gain (20 - 16) / 20 = 20.0%. A slower mode gives a factor below 1 and a
    // negative gain.
    if (const TestResult* baseline = FindResult(Disabled); baseline && result.Mode != Disabled) {
        Log("   加速比: {0:F2}x", baseline->Duration() / result.Duration());
        Log("   性能提升: {0:F1}%", (baseline->Duration() - result.Duration()) / baseline->Duration() * 100);
    }
    Log("");
}

// The pointer leads into `results`, so use it before another test can write there. Null means that
// the mode has no timing yet.
const ModeTiming* QuickBatchTest::FindResult(BatchMode mode) const {
    const auto found = results.find(base::ToText(mode));
    return found == results.end() ? nullptr : &found->second;
}

std::optional<ModeTiming> QuickBatchTest::GetFastestMode() const {
    std::optional<TestResult> fastest;
    for (const auto& [name, result] : results) {
        // The strict comparison keeps the earlier entry of the map on a tie. Success is not
        // considered.
        if (result.Mode != Disabled && (!fastest || result.Duration() < fastest->Duration())) fastest = result;
    }
    return fastest;
}

std::string QuickBatchTest::GetModeName(BatchMode mode) { return LabelOf(mode).name; }

std::string QuickBatchTest::GetModeIcon(BatchMode mode) { return LabelOf(mode).icon; }

}  // namespace lumbra::PatchDownloader
