#pragma once

#include <array>
#include <string>
#include <utility>

#include "base/ordered_map.h"
#include "engine/scene/component.h"
#include "patch_lab/harnesses/mode_timing.h"

namespace engine::ui {
class Button;
class Slider;
class Text;
}  // namespace engine::ui

namespace lumbra::PatchDownloader {

class HighSpeedBackgroundDownloader;

/// A panel that times one batch mode of the patch downloader for each press of a button. The files, mirrors and folder
/// are those that the downloader is set to. Main thread only.
class BatchDownloadTestController : public engine::Component {
public:
    using BatchMode = DownloaderBatchMode;

    /// A test measures only the time and the outcome; the rest stays 0.
    struct TestResult {
        std::string ModeName;
        float TotalTime = 0;
        float AverageSpeed = 0;
        int TotalFiles = 0;
        int SuccessFiles = 0;
        int FailedFiles = 0;
        bool Success = false;
    };

    static void Reflect(base::TypeBuilder<BatchDownloadTestController>& type);

    // Scene data may set these two; they steer nothing.
    std::string targetResv = "1.0.0";
    std::string platform = "StandaloneWindows64";

    // Any control may be absent.
    Handle<engine::ui::Slider> progressBar;
    Handle<engine::ui::Text> progressText;
    Handle<engine::ui::Text> statusText;
    Handle<engine::ui::Text> resultsText;
    Handle<engine::ui::Button> btnOriginal;
    Handle<engine::ui::Button> btnQueueBatch;
    Handle<engine::ui::Button> btnQueueAdaptive;
    Handle<engine::ui::Button> btnQueuePipeline;
    Handle<engine::ui::Button> btnAutoSelect;
    Handle<engine::ui::Button> btnCancel;
    Handle<engine::ui::Text> txtOriginalResult;
    Handle<engine::ui::Text> txtQueueBatchResult;
    Handle<engine::ui::Text> txtQueueAdaptiveResult;
    Handle<engine::ui::Text> txtQueuePipelineResult;

    /// The latest result of each mode, by the mode's name.
    base::OrderedMap<std::string, TestResult> testResults;

    /// Refused while a test runs.
    void StartTest(BatchMode mode);
    /// Frees the buttons at once. The test is recorded, as failed, when the downloader has stopped.
    void CancelTest();
    [[nodiscard]] bool IsTesting() const { return _currentTest != 0; }

    void UpdateStatusText(const std::string& status) const;
    void UpdateProgress(float progress) const;
    void ResetProgress() const { UpdateProgress(0); }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void InitializeUI();
    void InitializeDownloader();
    Task<> TestDownloadMode(BatchMode mode);
    void UpdateResultsDisplay() const;
    void UpdateIndividualResultText(const std::string& modeName, const Handle<engine::ui::Text>& targetText) const;
    void SetButtonsEnabled(bool enabled) const;
    [[nodiscard]] std::array<std::pair<Handle<engine::ui::Button>, BatchMode>, 5> ModeButtons() const;

    Handle<HighSpeedBackgroundDownloader> _downloader;
    int _testsStarted = 0;
    /// The number of the test that has the panel, or 0.
    int _currentTest = 0;
};

}  // namespace lumbra::PatchDownloader
