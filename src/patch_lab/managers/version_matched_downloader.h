#pragma once

#include <string>

#include "patch_lab/managers/resume_file.h"
#include "patch_lab/managers/stepped_downloader.h"

namespace lumbra::PatchDownloader {

/// Downloads the files of exactly one patch version. It lives with its scene, and reports only to its own widgets and
/// the console. Main thread only.
class VersionMatchedDownloader : public SteppedDownloader {
public:
    using ProgressData = PatchDownloader::ProgressData;
    using Semaphore = engine::ClampedSemaphore;

    VersionMatchedDownloader() : SteppedDownloader(1, "Downloads") {}
    static void Reflect(base::TypeBuilder<VersionMatchedDownloader>& type);

    /// Waits `downloadDelaySeconds` before each file.
    bool simulateSlowDownload = false;
    float downloadDelaySeconds = 1;
    Handle<Text> totalProgressText;
    Handle<Button> downloadButton;
    Handle<Button> cancelButton;
    Handle<Button> resumeButton;

    [[nodiscard]] FileCounts GetProgress() const { return CountsOf(*_progress); }
    /// During a run, the values are for the next one.
    void SetDownloadParameters(std::string newPlatform, int newTargetResv, std::string newOutputDir,
                               int newMaxConcurrent);

    /// Both fetch the manifest, and skip the names of a matching resume file.
    void StartDownload();
    void ResumeDownload();
    void CancelDownload();

    /// Downloads and counts one file. No run uses it.
    Task<> DownloadResourceCoroutine(ResourceInfo resource, std::string outputPath, Semaphore semaphore);

protected:
    void OnStart() override;
    [[nodiscard]] DownloadConfig Job() const override;

private:
    friend class DownloadButtonBinder;

    Task<> DownloadVersionMatchedCoroutine();
    void PlanRun();
    void DistributeResourcesToQueues(const ResourceList& resources) const;
    Task<> ExecuteConcurrentDownloads(CrossPlatformSemaphore semaphore);
    Task<bool> DownloadResourceCoroutineWithQueue(FileRun::File file);
    void ReportFile(const DownloadConfig& job) const;
    void ReportEnd() const;
    void EndEarly(const std::string& message);
    Task<> CheckCancelCompleted();

    [[nodiscard]] static ResumeFile ResumeFileOf(const DownloadConfig& job);
    void CheckResumableDownload() { _hasResumableDownload = ResumeFileOf(Job()).IsResumable("🙅"); }

    void UpdateUI() const;
    void UpdateTotalProgress(std::string_view logPattern) const;
    void UpdateStatusText(const std::string& text) const;

    engine::Routine _cancelCheckRoutine;
};

}  // namespace lumbra::PatchDownloader
