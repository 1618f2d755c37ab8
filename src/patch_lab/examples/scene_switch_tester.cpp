/*
 * Leaves the current scene and returns to it while a background download goes on, and records the
 * download's state around each step. A switch saves the active scene's name in the preferences,
 * from which the way back reads it. The state is logged and saved under a second key, which the
 * info panel shows as the last status. The countdown is a routine that ends in the same switch as
 * the button. `InitializeTester` fetches the manager first, because each record of the state reads
 * it.
 */
#include "patch_lab/examples/scene_switch_tester.h"

#include "base/reflection/type_builder.h"
#include "engine/async/waits.h"
#include "engine/loop/console.h"
#include "engine/loop/time.h"
#include "engine/platform/preferences.h"
#include "engine/scene/scenes.h"
#include "patch_lab/managers/background_download_example.h"
#include "patch_lab/panels/widgets.h"

namespace lumbra::PatchDownloader {
namespace {

using engine::Console;
namespace Preferences = engine::Preferences;
namespace Scenes = engine::Scenes;

constexpr std::string_view kSceneKey = "LastDownloadScene";
constexpr std::string_view kStatusKey = "LastDownloadStatus";
// Counted in frames, so the time between refreshes follows the frame rate: one second at 60 frames
// a second, two at 30.
constexpr int kFramesPerRefresh = 60;

}  // namespace

void SceneSwitchTester::Reflect(base::TypeBuilder<SceneSwitchTester>& type) {
    type.Base<Component>()
        .Field<&SceneSwitchTester::targetSceneName>("targetSceneName")
        .Field<&SceneSwitchTester::autoSwitchDelay>("autoSwitchDelay")
        .Field<&SceneSwitchTester::enableAutoSwitch>("enableAutoSwitch")
        .Field<&SceneSwitchTester::switchSceneButton>("switchSceneButton")
        .Field<&SceneSwitchTester::backToDownloadSceneButton>("backToDownloadSceneButton")
        .Field<&SceneSwitchTester::infoText>("infoText")
        .Field<&SceneSwitchTester::timerText>("timerText")
        .Method<&SceneSwitchTester::SwitchToTargetScene>("SwitchToTargetScene")
        .Method<&SceneSwitchTester::BackToDownloadScene>("BackToDownloadScene")
        .Method<&SceneSwitchTester::RefreshStatusDisplay>("RefreshStatusDisplay")
        .Method<&SceneSwitchTester::ToggleAutoSwitch>("ToggleAutoSwitch");
}

void SceneSwitchTester::InitializeTester() {
    _downloadManager = &BackgroundDownloadExample::Instance();
    AddListener(switchSceneButton, Bind<&SceneSwitchTester::SwitchToTargetScene>(this));
    AddListener(backToDownloadSceneButton, Bind<&SceneSwitchTester::BackToDownloadScene>(this));
    UpdateInfoDisplay();
    // A delay of 0 or less would leave the countdown no turn to wait and switch scenes at once, so
    // none is started here.
    if (enableAutoSwitch && autoSwitchDelay > 0) StartCountdown();
    Console::Log("🔧 SceneSwitchTester 初始化完成");
}

void SceneSwitchTester::OnUpdate() {
    if (engine::Time::FrameCount() % kFramesPerRefresh == 0) UpdateInfoDisplay();
}

// Pausing and resuming both overwrite the saved status, as do the focus changes below, so the
// panel shows whichever came last.
void SceneSwitchTester::OnPause(bool paused) { LogCurrentDownloadState(paused ? "应用暂停" : "应用恢复"); }

void SceneSwitchTester::OnFocus(bool focused) { LogCurrentDownloadState(focused ? "应用获得焦点" : "应用失去焦点"); }

void SceneSwitchTester::SwitchToTargetScene() {
    // A press of the button must end the countdown, or it would switch a second time. The
    // countdown also comes here itself and then stops its own routine, so nothing may be left to
    // do in it after this call.
    _autoSwitchCoroutine.Stop();
    LogCurrentDownloadState("场景切换前");
    // Saved before the load, while the active scene is still the one to come back to.
    Preferences::SetText(kSceneKey, Scenes::Active()->Name());
    Console::Log("🔄 正在切换到场景: " + targetSceneName);
    Scenes::Load(targetSceneName);
}

void SceneSwitchTester::BackToDownloadScene() {
    // Without a saved switch this falls back to `DownloadTestScene`. The key is read but not
    // changed, so going back repeatedly leads to the same scene.
    const std::string name = Preferences::GetText(kSceneKey, "DownloadTestScene");
    LogCurrentDownloadState("返回下载场景前");
    Console::Log("🔄 正在返回下载场景: " + name);
    Scenes::Load(name);
}

void SceneSwitchTester::RefreshStatusDisplay() {
    // The panel is drawn before the new line is saved, so it still shows the status before this
    // one; the next periodic refresh shows the new line.
    UpdateInfoDisplay();
    LogCurrentDownloadState("手动刷新");
}

void SceneSwitchTester::ToggleAutoSwitch() {
    enableAutoSwitch = !enableAutoSwitch;
    // A countdown is started or stopped only when its state differs from the flag, so one already
    // running keeps its remaining time. Switching off and on again starts over from the full
    // delay.
    if (enableAutoSwitch && !_autoSwitchCoroutine.IsRunning()) {
        StartCountdown();
    } else if (!enableAutoSwitch && _autoSwitchCoroutine.IsRunning()) {
        _autoSwitchCoroutine.Stop();
        Show(timerText, "自动切换已禁用");
    }
    Console::Log(Format("🔧 自动切换已{0}", enableAutoSwitch ? "启用" : "禁用"));
}

void SceneSwitchTester::StartCountdown() {
    // Two routines would both count down the one `_remainingTime` and halve the wait, so the old
    // one goes first. The time is set before the new one starts, since its loop tests it.
    _autoSwitchCoroutine.Stop();
    _remainingTime = autoSwitchDelay;
    _autoSwitchCoroutine = StartRoutine(AutoSwitchCoroutine());
}

Task<> SceneSwitchTester::AutoSwitchCoroutine() {
    // From 10 the display counts 10, 9 and so on to 1, and the switch follows the tenth wait. A
    // fraction is rounded up to whole waits: 2.5 goes to 1.5, 0.5 and -0.5, which makes three.
    while (_remainingTime > 0) {
        UpdateTimerDisplay();
        co_await engine::Delay(1);
        _remainingTime -= 1;
    }
    Console::Log("⏰ 自动切换时间到，切换到场景: " + targetSceneName);
    SwitchToTargetScene();
}

void SceneSwitchTester::UpdateTimerDisplay() const {
    Show(timerText, Format("自动切换倒计时: {0:F0}秒", _remainingTime));
}

void SceneSwitchTester::UpdateInfoDisplay() const {
    // Tested before the text is built, which spares a scene without the panel the reads of the
    // preferences.
    if (!infoText) return;
    infoText->SetText(Format("当前场景: {0}\n目标场景: {1}\n上次状态: {2}\n自动切换: {3}", Scenes::Active()->Name(),
                             targetSceneName, Preferences::GetText(kStatusKey, "无记录"),
                             enableAutoSwitch ? Format("{0}秒后", autoSwitchDelay) : "禁用"));
}

void SceneSwitchTester::LogCurrentDownloadState(std::string_view context) const {
    // Without a manager the status saved earlier stays as it is.
    if (!_downloadManager) return Console::Warning("⚠️ 下载管理器未找到！");
    const DownloadProgressInfo& progress = *_downloadManager->CurrentProgress();
    const std::string line =
        Format("[{0}] 下载状态: {1}, 进度: {2}/{3} ({4:F1}%), 可恢复: {5}", context, _downloadManager->CurrentStatus(),
               progress.currentFiles, progress.totalFiles, progress.percentage, _downloadManager->CanResume());
    Console::Log("📊 " + line);
    // The same line as in the console, without its leading symbol. It replaces the one before, so
    // the preferences hold the latest state and no history.
    Preferences::SetText(kStatusKey, line);
}

}  // namespace lumbra::PatchDownloader
