#pragma once

#include "patch_lab/panels/download_panel.h"
#include "patch_lab/panels/widgets.h"

namespace lumbra::PatchDownloader {

class BackgroundDownloadExample;

/// Shows the example manager's state in three texts, on events and every so often.
class BackgroundDownloadMonitor : public DownloadPanel {
public:
    static void Reflect(base::TypeBuilder<BackgroundDownloadMonitor>& type);

    Handle<Text> statusDisplay;
    Handle<Text> progressDisplay;
    Handle<Text> detailsDisplay;
    Handle<Button> refreshButton;
    /// Without it, every progress event refreshes.
    bool autoRefresh = true;
    /// In seconds of game time.
    float refreshInterval = 1;

    void RefreshDisplay();
    void ToggleAutoRefresh();
    /// At least 0.1.
    void SetRefreshInterval(float interval);

protected:
    void OnStart() override { InitializeMonitor(); }

private:
    void InitializeMonitor();
    void RestartAutoRefresh();
    Task<> RefreshPeriodically();

    void OnDownloadStatusChanged(DownloadStatus status, const std::string& message) override;
    void OnDownloadProgressUpdated(const LiveProgress& progress) override;
    void OnDownloadError(const std::string& error) override;
    void OnDownloadCompleted(bool success) override;
    void OnResumableStateChanged(bool canResume) override;

    const BackgroundDownloadExample* _downloadManager = nullptr;
    engine::Routine _autoRefreshCoroutine;
};

}  // namespace lumbra::PatchDownloader
