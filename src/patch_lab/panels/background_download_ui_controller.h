/*
 * Holds the panel's settings, its widget handles and the little state it needs between events. The
 * settings are read when the panel starts, and the widgets are written from the overridden event
 * handlers. Speed is measured against a stored time and byte count that have to change together,
 * and the debug log is stored with its own line counter. The manager is reached through a handle
 * that stays empty until the start, which the public refresh method checks for.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/controls/toggle.h"
#include "patch_lab/managers/display_texts.h"
#include "patch_lab/managers/download_config.h"
#include "patch_lab/panels/download_panel.h"
#include "patch_lab/panels/widgets.h"

namespace lumbra::PatchDownloader {

// A declaration is enough for the handle below; the source file includes the full class.
class BackgroundDownloadCoroutine;

/// The debug panel of `BackgroundDownloadCoroutine`, which it configures when it starts.
class BackgroundDownloadUIController : public DownloadPanel {
public:
    static void Reflect(base::TypeBuilder<BackgroundDownloadUIController>& type);

    // These settings are passed to the manager once, in OnStart.
    std::string platform = "StandaloneWindows64";
    int targetVersion = 1;
    /// Empty stands for "BackgroundDownload" in the data folder.
    std::string outputDir;
    int maxConcurrent = 10;
    /// Shown and switched here. The manager never hears of it.
    NetworkLibrary networkLibrary = NetworkLibrary::HttpClient;

    Handle<Text> statusText;
    Handle<Button> startDownloadButton;
    Handle<Button> cancelDownloadButton;
    // Resume and pause are bound to their clicks, but the panel never enables or disables them.
    Handle<Button> resumeDownloadButton;
    Handle<Button> pauseDownloadButton;
    Handle<Button> switchNetworkLibraryButton;
    Handle<Text> networkLibraryText;

    Handle<Slider> totalProgressBar;
    Handle<Text> totalProgressText;
    Handle<Text> progressText;
    Handle<Text> currentFileText;
    Handle<Text> speedText;
    Handle<Text> downloadedSizeText;
    Handle<Text> totalSizeText;
    Handle<Text> remainingTimeText;

    // Scenes may bind these four, but nothing is shown in them.
    Handle<engine::Transform> queueProgressContainer;
    Handle<engine::SceneObject> queueProgressTemplate;
    std::vector<Handle<Slider>> queueProgressBars;
    std::vector<Handle<Text>> queueProgressTexts;

    Handle<Text> successCountText;
    Handle<Text> failedCountText;
    Handle<Text> totalFilesText;
    Handle<Text> elapsedTimeText;

    Handle<engine::ui::Toggle> debugModeToggle;
    Handle<engine::SceneObject> debugPanel;
    Handle<Text> debugLogText;
    Handle<engine::ui::ScrollView> debugLogScrollView;
    // Going over this drops the oldest lines, about ten at a time. At 10 or less, going over it
    // empties the log, the newest line included.
    int maxDebugLogLines = 100;

    void RefreshUIState() const;
    // The flag changes only the tag written in front of the message.
    void AddDebugLog(std::string_view message, bool isError = false);

    // These three do nothing.
    [[nodiscard]] std::string GetCurrentDownloadInfo() const { return {}; }
    void CheckResumableState() const {}
    void UpdateQueueProgress(const DownloadProgressInfo& /*progress*/) const {}

    [[nodiscard]] static std::string FormatBytes(int64_t bytes) { return SizeText(bytes); }
    /// "59:59" or "01:00:00"; "--:--:--" when negative.
    [[nodiscard]] static std::string FormatTime(int64_t seconds);

protected:
    void OnStart() override;

private:
    void BindButtons();
    void OnStartDownloadClicked();
    void OnCancelDownloadClicked();
    void OnResumeDownloadClicked();
    void OnPauseDownloadClicked();
    void OnSwitchNetworkLibraryClicked();
    void OnDebugModeToggleChanged(bool value);

    void OnDownloadStatusChanged(DownloadStatus status, const std::string& message) override;
    void OnDownloadProgressUpdated(const LiveProgress& progress) override { UpdateProgressUI(*progress); }
    void OnDownloadError(const std::string& error) override;
    void OnDownloadCompleted(bool success) override;
    // The value is not used, as no widget here depends on it; only the buttons that follow the
    // running state are refreshed.
    void OnResumableStateChanged(bool /*canResume*/) override { UpdateUIState(); }

    void UpdateUIState() const;
    Task<> UpdateUIStateNextFrame() const;
    void UpdateNetworkLibraryDisplay() const;
    void UpdateProgressUI(const DownloadProgressInfo& progress);
    void UpdateStatistics(const DownloadProgressInfo& progress) const;
    void UpdateSpeedAndTime(const DownloadProgressInfo& progress);
    void TrimDebugLog();

    /// Absent until the panel has started.
    Handle<BackgroundDownloadCoroutine> _downloadManager;
    // Game time of the last Starting status, or zero before the first one.
    float _downloadStartTime = 0;
    // Time of the last speed sample. It forms a pair with the byte count below: changing one
    // without the other would falsify the next speed.
    float _lastUpdateTime = 0;
    int64_t _lastDownloadedBytes = 0;
    // Each message ends in a line break, which TrimDebugLog relies on when it splits the text.
    std::string _debugLog;
    // Stored so that a new message need not count the lines of the whole text. TrimDebugLog has to
    // lower it along with the text.
    int _debugLogLineCount = 0;
    /// Not the component's own, which would stop while the panel is hidden.
    engine::RoutineHost _refreshes;
};

}  // namespace lumbra::PatchDownloader
