#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/async/clamped_semaphore.h"
#include "engine/scene/component.h"
#include "patch_lab/managers/file_run.h"
#include "patch_lab/panels/widgets.h"

namespace lumbra::PatchDownloader {

class DownloadService;

/// What the two managers that are components share: their settings, their download service and the frame of a run.
///
/// A cancelled run ends while its last attempts still finish. They are counted until the next run begins, and are
/// stopped then. Main thread only.
class SteppedDownloader : public engine::Component {
public:
    static void Reflect(base::TypeBuilder<SteppedDownloader>& type);

    std::string platform = "StandaloneWindows64";
    int targetResv;
    /// Empty stands for the manager's own folder below the data folder.
    std::string outputDir;
    int maxConcurrent = 20;
    bool enableResume = true;
    Handle<Slider> totalProgressBar;
    Handle<Text> statusText;
    Handle<Text> progressText;

    [[nodiscard]] bool IsDownloading() const { return _isDownloading; }
    [[nodiscard]] bool HasResumableDownload() const { return _hasResumableDownload; }

protected:
    SteppedDownloader(int targetResv, std::string_view defaultFolder)
        : targetResv(targetResv), _defaultFolder(defaultFolder) {}

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override { _run->Abandon(); }

    /// The settings as they are now.
    [[nodiscard]] virtual DownloadConfig Job() const;
    /// An empty folder keeps the previous one.
    void StoreParameters(std::string newPlatform, int newTargetResv, std::string newOutputDir, int newMaxConcurrent);

    /// Runs `steps` as the next run. However they end, the manager is free afterwards.
    void StartRun(Task<> steps) { StartRoutine(Run(std::move(steps))); }
    /// Stores the manifest in the run's folder.
    Task<bool> FetchManifest() const;
    /// Every entry of the manifest in the run's folder. Throws IoError.
    [[nodiscard]] std::vector<ResourceInfo> ReadManifest() const;
    /// Tries each URL once, until the run is cancelled.
    Task<bool> DownloadFromMirrors(ResourceInfo resource, std::string outputPath, std::string platformName) const;
    /// One file outside a run's plan, counted like the others. False when a cancellation came before its permit.
    Task<bool> DownloadAndCount(ResourceInfo resource, std::string outputPath, engine::ClampedSemaphore semaphore);
    /// Notes a file of the run's plan once it has been counted.
    void RecordFile(const FileRun::File& file, bool succeeded);
    /// Logs an error of a run's set-up, and gives the text to show.
    static std::string ReportSetUpError(const std::exception& error);

    const LiveProgress _progress = std::make_shared<DownloadProgressInfo>();
    /// The present run, or the last one.
    std::shared_ptr<FileRun> _run = std::make_shared<FileRun>(DownloadConfig(), _progress);
    NameSet _completedFiles;
    bool _isDownloading = false;
    bool _hasResumableDownload = false;

private:
    Task<> Run(Task<> steps);
    void UpdateQueueProgressOnComplete(int queueIndex);

    std::string_view _defaultFolder;
    Handle<DownloadService> _downloadService;
    std::array<int, kMaxQueues> _queueProgress{};
};

}  // namespace lumbra::PatchDownloader
