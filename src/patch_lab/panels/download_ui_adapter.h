#pragma once

#include <memory>
#include <string>

#include "patch_lab/managers/download_config.h"
#include "patch_lab/panels/download_panel.h"
#include "patch_lab/panels/widgets.h"

namespace lumbra::PatchDownloader {

/// The buttons, bar and texts of `BackgroundDownloadManager`, which it configures when it starts.
class DownloadUIAdapter : public DownloadPanel {
public:
    static void Reflect(base::TypeBuilder<DownloadUIAdapter>& type);

    std::string platform = "StandaloneWindows64";
    int targetVersion = 107;
    /// Empty stands for the data folder.
    std::string outputDir;
    int maxConcurrent = 3;
    bool enableResume = true;

    Handle<Text> statusText;
    Handle<Text> progressText;
    Handle<Button> downloadButton;
    Handle<Button> cancelButton;
    Handle<Button> resumeButton;
    Handle<Slider> totalProgressBar;
    Handle<Text> totalProgressText;

    void UpdateConfig(std::shared_ptr<DownloadConfig> config);
    void CheckResumableState();

protected:
    void OnStart() override { InitializeAdapter(); }

private:
    void InitializeAdapter();
    void BindButtons();
    void UpdateUIState() const;

    void OnDownloadStatusChanged(DownloadStatus status, const std::string& message) override;
    void OnDownloadProgressUpdated(const LiveProgress& progress) override;
    void OnDownloadError(const std::string& error) override;
    void OnDownloadCompleted(bool success) override;
    void OnResumableStateChanged(bool canResume) override;

    bool _isInitialized = false;
};

}  // namespace lumbra::PatchDownloader
