#pragma once

#include <memory>
#include <string>

#include "patch_lab/managers/file_run.h"
#include "patch_lab/managers/resume_file.h"

namespace lumbra::PatchDownloader {

/// What the example manager and the background manager share: the job, the status, the resume file in the data
/// folder, and the frame of a run. They live for the whole process. Main thread only.
class TaskDownloadManager : public base::Object {
public:
    using ProgressData = PatchDownloader::ProgressData;

    [[nodiscard]] DownloadStatus CurrentStatus() const { return _status; }
    [[nodiscard]] const LiveProgress& CurrentProgress() const { return _progress; }
    /// As the last check found it.
    [[nodiscard]] bool CanResume() const { return _canResume; }

    /// Raises `OnResumableStateChanged` when the answer has changed.
    void CheckResumableState();

protected:
    /// A stopped run counts until it has returned: its last steps would disturb the next one.
    [[nodiscard]] bool IsBusy() const;
    /// These warn when they give true.
    [[nodiscard]] bool RefuseWhileBusy() const;
    [[nodiscard]] bool RefuseWithoutResumeFile() const;

    /// Gives the run's result, and never an error.
    Task<bool> Run(bool isResume, DownloadStatus firstStatus, std::string firstMessage);
    /// The steps of a run up to its final status. A CancelledError ends it as cancelled, any other error as failed.
    virtual Task<bool> ExecuteDownloadAsync(FileRun& run) = 0;
    virtual void EndCancelled(const FileRun& run) = 0;

    virtual void SetStatus(DownloadStatus status, const std::string& message);
    void ApplyConfig();
    void RequestCancel(const std::string& message);
    [[nodiscard]] static ResumeFile ResumeFileOf(const DownloadConfig& job);

    std::shared_ptr<DownloadConfig> _config = std::make_shared<DownloadConfig>();
    /// Null between runs.
    std::shared_ptr<FileRun> _run;

private:
    Task<bool> ExecuteGuarded(FileRun& run);
    void Fail(std::string_view logPrefix, const std::exception& error);

    DownloadStatus _status = DownloadStatus::Idle;
    LiveProgress _progress = std::make_shared<DownloadProgressInfo>();
    bool _canResume = false;
};

}  // namespace lumbra::PatchDownloader
