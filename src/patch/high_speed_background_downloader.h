#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "patch/flows/downloader_surface.h"
#include "patch/records/resource_info.h"

namespace lumbra::PatchDownloader {

class DownloaderCore;
class PatchFolder;
class ProgressReporter;
struct ProgressData;

/// Brings the installed patch files to a target version. There is one, kept across scene loads. Main thread only.
///
///     downloader->SetDownloadParameters("Android", 13, "", 20);
///     downloader->SetCdnSources(mirrors);
///     downloader->AnalyzeAndDownload("13", showSize, false);
///     downloader->StartPreparedDownload();  // after OnDownloadPrepared; ends with OnDownloadCompleted
///
/// However an update ends, every file is wholly old or wholly new, and the next analysis knows what is left to do.
/// One run is active at a time. The settings and the events are those of `DownloaderSurface`.
class HighSpeedBackgroundDownloader : public engine::Component, public DownloaderSurface {
public:
    using DownloadProgress = FileCounts;
    using BatchMode = DownloaderBatchMode;
    using ProgressData = PatchDownloader::ProgressData;

    HighSpeedBackgroundDownloader();
    ~HighSpeedBackgroundDownloader() override;
    static void Reflect(base::TypeBuilder<HighSpeedBackgroundDownloader>& type);

    /// Made on first use, and again after it was destroyed.
    static Handle<HighSpeedBackgroundDownloader> Instance();

    // ---- Parameters. An analysis or a run keeps the folder, platform and version that it began with.

    /// An empty folder is "bundles" in the data folder. Throws OutOfRangeError for a concurrency below 1.
    void SetDownloadParameters(std::string newPlatform, int newTargetResv, std::string newOutputDir,
                               int newMaxConcurrent);
    /// Without a usable entry, the development mirrors are active again.
    void SetCdnSources(const std::optional<std::vector<std::string>>& cdnUrls);
    void SetBuildPublishType(DownloaderBuildPublishType publishType);
    void SetUIReferences(Handle<engine::ui::Slider> progressBar, Handle<engine::ui::Text> statusTextUI,
                         Handle<engine::ui::Text> progressTextUI);
    void SetBatchMode(BatchMode mode);
    [[nodiscard]] BatchMode GetBatchMode() const;

    // ---- The launcher's road: analyse, ask the player, start.

    /// Waits for an active run to end, reports what has to be fetched, and then prepares the run.
    /// `autoStartDownload` is only logged.
    void AnalyzeAndDownload(std::string patchVersion, AnalysisCallback onAnalysisComplete, bool autoStartDownload);
    Task<> AnalyzeAndDownloadCoroutine(std::string patchVersion, AnalysisCallback onAnalysisComplete,
                                       bool autoStartDownload);
    void StartPreparedDownload();
    void CancelPreparedDownload();

    /// The analysis alone, which prepares nothing.
    void AnalyzeVersionCapacity(std::string patchVersion, AnalysisCallback onComplete);
    Task<> AnalyzeVersionCapacityCoroutine(std::string patchVersion, AnalysisCallback onComplete);
    Task<> AnalyzeAndDownloadCoroutine_Old(std::string patchVersion, AnalysisCallback onAnalysisComplete,
                                           bool autoStartDownload);

    // ---- Control

    /// The run ends as Cancelled within 0.5 s. A batch strategy runs to its end all the same.
    void CancelDownload();
    /// A cancel that reports Paused first.
    void PauseDownload();
    /// Ends everything under way at once, without a completion event or callback.
    void StopDownload();

    // ---- Other ways to download. All but `DownloadFile` are refused while a run is active.

    /// Fetches every file up to the target version with that strategy, and records none of them.
    void StartBatchOptimizedDownload(BatchMode mode);
    /// Whether the last such run fetched all its files. False while it lasts.
    [[nodiscard]] bool LastBatchDownloadSucceeded() const;

    /// The update in one call, without asking anybody.
    void StartDownload();
    void ResumeDownload();
    /// Waits for an active run to end. A `targetVersion` above 0 replaces the target.
    Task<> DownloadVersionMatchedCoroutine(int targetVersion, bool skipManifestDownload);

    void StartDownloadResources(const ResourceList& resources, Callback<void(bool)> onComplete = nullptr);
    /// Pairs of a URL and the path to write it to.
    void DownloadFiles(std::vector<std::pair<std::string, std::string>> files,
                       Callback<void(bool)> onComplete = nullptr);
    void DownloadFile(std::string url, std::string outputPath, Callback<void(bool)> onComplete = nullptr);
    /// The byte counts that `DownloadFiles` reports, by file name.
    void SetFileExpectedSizes(std::optional<std::map<std::string, int64_t>> fileSizes);
    void RetryFailedFiles(Callback<void(bool)> onComplete = nullptr);

    /// Fetches the target's manifest from the development mirrors to `GetManifestPath`: (success, that path).
    void DownloadManifest(Callback<void(bool, const std::optional<std::string>&)> onComplete);
    Task<> DownloadManifestAsync(Callback<void(bool, const std::optional<std::string>&)> onComplete);

    // ---- State

    [[nodiscard]] bool IsDownloading() const;
    [[nodiscard]] bool IsPrepared() const;
    [[nodiscard]] bool HasResumableDownload() const;
    [[nodiscard]] DownloadStatus CurrentStatus() const;
    [[nodiscard]] int64_t TotalBytesToDownload() const;
    [[nodiscard]] int TotalFilesToDownload() const;
    [[nodiscard]] DownloadProgress GetProgress() const;
    [[nodiscard]] DownloadProgressInfo GetProgressInfo() const;
    [[nodiscard]] std::vector<ResourceInfo> GetFailedFiles() const;
    [[nodiscard]] std::vector<std::string> BuildResourceUrls(const ResourceInfo& resource) const;

    void UpdateStatusText(const std::string& status);
    void TriggerStatusChanged(DownloadStatus status, const std::string& message);
    /// The counters, the speed and the reports.
    [[nodiscard]] ProgressReporter& Reporter();

    // ---- Records

    /// The manifests and records of the output folder.
    [[nodiscard]] PatchFolder Folder();
    [[nodiscard]] std::string GetManifestPath();
    [[nodiscard]] bool HasManifest();
    /// Throws IoError.
    [[nodiscard]] std::vector<ResourceInfo> ParseManifest(const std::string& manifestPath) const;

    void CheckResumableDownload();
    void SaveProgress();
    void ClearProgress();
    Task<> LoadProgressCoroutine();
    Task<> RestoreProgressFromTempRecordsCoroutine();
    Task<> ValidateTempRecordsCoroutine();
    void SaveFailedFilesList();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnApplicationQuitting();
    /// Chooses the default folder if there is none yet, and gives the core.
    DownloaderCore& EnsureOutputDirInitialized();

    std::unique_ptr<DownloaderCore> _core;
};

namespace HighSpeedBackgroundDownloaderExtensions {

void EnableBatchOptimization(HighSpeedBackgroundDownloader& downloader, HighSpeedBackgroundDownloader::BatchMode mode);
void DisableBatchOptimization(HighSpeedBackgroundDownloader& downloader);
void EnableAutoBatchOptimization(HighSpeedBackgroundDownloader& downloader);

}  // namespace HighSpeedBackgroundDownloaderExtensions
}  // namespace lumbra::PatchDownloader
