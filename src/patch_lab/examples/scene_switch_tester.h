#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "framework/vocabulary.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace lumbra::PatchDownloader {

class BackgroundDownloadExample;

/// Shows that `BackgroundDownloadExample` outlasts scene loads: it leaves its scene and comes back, by button or after
/// a countdown, and notes the manager's state in the console and the preferences each time. Main thread only.
class SceneSwitchTester : public engine::Component {
public:
    static void Reflect(base::TypeBuilder<SceneSwitchTester>& type);

    std::string targetSceneName = "MainScene";
    /// In seconds.
    float autoSwitchDelay = 10;
    bool enableAutoSwitch = false;

    // Any control may be absent.
    Handle<engine::ui::Button> switchSceneButton;
    Handle<engine::ui::Button> backToDownloadSceneButton;
    Handle<engine::ui::Text> infoText;
    Handle<engine::ui::Text> timerText;

    void SwitchToTargetScene();
    /// Opens the scene that the last switch left, in this run or an earlier one.
    void BackToDownloadScene();
    void RefreshStatusDisplay();
    void ToggleAutoSwitch();

protected:
    void OnStart() override { InitializeTester(); }
    void OnUpdate() override;
    void OnPause(bool paused) override;
    void OnFocus(bool focused) override;

private:
    void InitializeTester();
    void StartCountdown();
    Task<> AutoSwitchCoroutine();
    void UpdateTimerDisplay() const;
    void UpdateInfoDisplay() const;
    void LogCurrentDownloadState(std::string_view context) const;

    Handle<BackgroundDownloadExample> _downloadManager;
    engine::Routine _autoSwitchCoroutine;
    float _remainingTime = 0;
};

}  // namespace lumbra::PatchDownloader
