/*
 * Drives a panel where each mode button times one download run and the outcome goes into text
 * fields. A click passes through StartTest to TestDownloadMode, which takes a number, locks the
 * mode buttons, awaits TimeBatchMode, stores the result under the mode's name and redraws.
 * `_testsStarted` and `_currentTest` tell which test owns the panel; CancelTest sets the second to
 * 0, and the pending timing reads that as its cancellation. OnStart adds the listeners and
 * OnDestroy takes them off.
 */
#include "patch_lab/harnesses/batch_download_test_controller.h"

#include "base/reflection/type_builder.h"
#include "patch/high_speed_background_downloader.h"
#include "patch/log.h"
#include "patch_lab/panels/widgets.h"

namespace lumbra::PatchDownloader {
namespace {

using Controller = BatchDownloadTestController;
using enum DownloaderBatchMode;

// A run's end is noticed only at the next poll, so a measured time can be about 0.2 seconds longer
// than the download took.
constexpr double kPollSeconds = 0.2;
constexpr engine::Color kPassed{0, 1, 0, 1};
constexpr engine::Color kFailed{1, 0, 0, 1};
constexpr engine::Color kUntested{0.5, 0.5, 0.5, 1};

}  // namespace

void Controller::Reflect(base::TypeBuilder<Controller>& type) {
    type.Base<Component>()
        .Field<&Controller::targetResv>("targetResv")
        .Field<&Controller::platform>("platform")
        .Field<&Controller::progressBar>("progressBar")
        .Field<&Controller::progressText>("progressText")
        .Field<&Controller::statusText>("statusText")
        .Field<&Controller::resultsText>("resultsText")
        .Field<&Controller::btnOriginal>("btnOriginal")
        .Field<&Controller::btnQueueBatch>("btnQueueBatch")
        .Field<&Controller::btnQueueAdaptive>("btnQueueAdaptive")
        .Field<&Controller::btnQueuePipeline>("btnQueuePipeline")
        .Field<&Controller::btnAutoSelect>("btnAutoSelect")
        .Field<&Controller::btnCancel>("btnCancel")
        .Field<&Controller::txtOriginalResult>("txtOriginalResult")
        .Field<&Controller::txtQueueBatchResult>("txtQueueBatchResult")
        .Field<&Controller::txtQueueAdaptiveResult>("txtQueueAdaptiveResult")
        .Field<&Controller::txtQueuePipelineResult>("txtQueuePipelineResult");
}

void Controller::OnStart() {
    InitializeUI();
    InitializeDownloader();
}

void Controller::OnDestroy() {
    // The listeners call into this component, so they go when it goes. Absent buttons are skipped.
    for (const auto& [button, mode] : ModeButtons()) {
        if (button) button->onClick.Clear();
    }
    if (btnCancel) btnCancel->onClick.Clear();
}

void Controller::InitializeUI() {
    // `mode` is captured by value, since the array from ModeButtons lasts only as long as this
    // loop.
    for (const auto& [button, mode] : ModeButtons()) AddListener(button, Bind(this, [this, mode] { StartTest(mode); }));
    AddListener(btnCancel, Bind<&Controller::CancelTest>(this));
    UpdateStatusText("就绪，请选择测试模式");
}

void Controller::InitializeDownloader() {
    // Kept for CancelTest alone; TimeBatchMode asks for the instance itself.
    _downloader = HighSpeedBackgroundDownloader::Instance();
    Log("📦 批量下载测试控制器初始化完成");
}

void Controller::StartTest(BatchMode mode) {
    // After a cancel this no longer refuses, even if the old run is still stopping. The new test
    // then waits for its turn inside TimeBatchMode.
    if (IsTesting()) return LogWarning("⚠️ 测试已在进行中");
    Log("🚀 开始测试模式: {0}", mode);
    StartRoutine(TestDownloadMode(mode));
}

void Controller::CancelTest() {
    // A test may still be waiting for its turn, with nothing downloading. Then the reset of
    // `_currentTest` below is enough, because TimeBatchMode asks about cancellation before it
    // starts the download.
    if (_downloader && _downloader->IsDownloading()) {
        _downloader->CancelDownload();
        UpdateStatusText("⚠️ 测试已取消");
    }
    _currentTest = 0;
    SetButtonsEnabled(true);
}

Task<> Controller::TestDownloadMode(BatchMode mode) {
    // The count goes up before it is assigned, so the first test is number 1 and 0 stays free to
    // mean that no test has the panel.
    const int test = _currentTest = ++_testsStarted;
    SetButtonsEnabled(false);
    UpdateStatusText(Format("🚀 开始测试: {0}", mode));
    ResetProgress();
    // The test compares numbers instead of looking for 0, so it stays cancelled when another
    // starts. If test 1 is cancelled and test 2 begins, `_currentTest` is 2, which still differs
    // from 1.
    const ModeTiming timing = co_await TimeBatchMode(mode, kPollSeconds, [&] { return _currentTest != test; });
    const std::string name = base::ToText(mode);
    // Replaces the mode's earlier result, and happens for a cancelled test too.
    testResults[name] = {.ModeName = name, .TotalTime = timing.Duration(), .Success = timing.Success};

    // After a cancel, a later test may have the panel by now.
    if (test == _testsStarted) {
        UpdateStatusText(Format("✅ 测试完成: {0}", mode));
        _currentTest = 0;
        SetButtonsEnabled(true);
    }
    // Outside the condition, because the stored results have changed even if a later test owns the
    // buttons and the status by now.
    UpdateResultsDisplay();
    Log("✅ 测试完成: {0}, 耗时: {1:F1}秒", mode, timing.Duration());
}

void Controller::UpdateStatusText(const std::string& status) const {
    Show(statusText, status);
    Log("📊 状态: {0}", status);
}

void Controller::UpdateProgress(float progress) const {
    Show(progressBar, progress);
    Show(progressText, Format("{0:P1}", progress));
}

void Controller::UpdateResultsDisplay() const {
    if (!resultsText) return;
    std::string text = "📊 测试结果汇总:\n\n";
    for (const auto& [name, result] : testResults) {
        text += Format("【{0}】\n  耗时: {1:F1}秒\n  速度: {2:F2}MB/s\n  状态: {3}\n\n", result.ModeName,
                       result.TotalTime, result.AverageSpeed, result.Success ? "✅ 成功" : "❌ 失败");
    }
    resultsText->SetText(std::move(text));
    // These names must equal what base::ToText gives for the modes, since TestDownloadMode uses
    // that text as the key. AutoSelect has no field of its own and shows only in the summary
    // above.
    UpdateIndividualResultText("Disabled", txtOriginalResult);
    UpdateIndividualResultText("QueueBatch", txtQueueBatchResult);
    UpdateIndividualResultText("QueueAdaptive", txtQueueAdaptiveResult);
    UpdateIndividualResultText("QueuePipeline", txtQueuePipelineResult);
}

void Controller::UpdateIndividualResultText(const std::string& modeName,
                                            const Handle<engine::ui::Text>& targetText) const {
    if (!targetText) return;
    const auto found = testResults.find(modeName);
    // No entry means that no test of this mode has ended yet, which is shown in grey to set it
    // apart from a failure in red.
    if (found == testResults.end()) {
        targetText->SetText("未测试");
        targetText->SetColor(kUntested);
        return;
    }
    const TestResult& result = found->second;
    targetText->SetText(Format("{0:F1}秒 | {1:F2}MB/s", result.TotalTime, result.AverageSpeed));
    targetText->SetColor(result.Success ? kPassed : kFailed);
}

void Controller::SetButtonsEnabled(bool enabled) const {
    for (const auto& [button, mode] : ModeButtons()) SetInteractable(button, enabled);
    // Cancel is the opposite of the mode buttons: it can be pressed only while they are locked.
    SetInteractable(btnCancel, !enabled);
}

// The one place that pairs buttons with modes. Listeners, their removal and the locking all loop
// over it, so a new mode button needs an entry here and a larger array size in the declaration.
auto Controller::ModeButtons() const -> std::array<std::pair<Handle<engine::ui::Button>, BatchMode>, 5> {
    return {{{btnOriginal, Disabled},
             {btnQueueBatch, QueueBatch},
             {btnQueueAdaptive, QueueAdaptive},
             {btnQueuePipeline, QueuePipeline},
             {btnAutoSelect, AutoSelect}}};
}

}  // namespace lumbra::PatchDownloader
