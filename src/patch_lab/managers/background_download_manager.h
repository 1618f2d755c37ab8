#pragma once

#include <memory>

#include "patch_lab/managers/task_download_manager.h"

namespace lumbra::PatchDownloader {

/// The skeleton of a manager: it fetches and reads the manifest, but its choice of files and their transfer are
/// placeholders. It shares the example manager's resume file, and never writes it. Main thread only.
class BackgroundDownloadManager final : public TaskDownloadManager {
public:
    static BackgroundDownloadManager& Instance();

    /// Keeps the caller's record. Null stands for the defaults. The output folder has no default.
    void Configure(std::shared_ptr<DownloadConfig> config);

    engine::Future<bool> StartDownloadAsync() { return engine::Spawn(Begin(false)); }
    engine::Future<bool> ResumeDownloadAsync() { return engine::Spawn(Begin(true)); }
    void CancelDownload();

    /// Starting, resuming or downloading.
    [[nodiscard]] bool IsActive() const;

private:
    BackgroundDownloadManager();

    Task<bool> Begin(bool isResume);
    Task<bool> ExecuteDownloadAsync(FileRun& run) override;
    void EndCancelled(const FileRun& run) override;
    static Task<bool> DownloadManifestAsync(const FileRun& run);

    // Placeholders too, for the transfer step to call once it has files to skip and to count.
    void LoadProgress() {}
    void UpdateProgress(int /*total*/, int /*current*/, int /*success*/, int /*failed*/) {}
};

}  // namespace lumbra::PatchDownloader
