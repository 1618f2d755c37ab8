#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/web_request.h"
#include "framework/vocabulary.h"

namespace lumbra {

/// Fetches the first-install archive "zipFile.zip" into a folder, resuming the partial file "temp" from whichever
/// mirror answers, and afterwards installs the manifest that came in it.
///
/// A download that fails on every mirror logs it and ends without an event. Hold the object in a shared pointer: its
/// routines then keep it alive. One download at a time; main thread only.
class CheckZipAssets : public base::Object {
public:
    struct DownloadProgressEventArgs {
        /// On disk, with those kept from earlier runs.
        uint64_t downloadedBytes = 0;
        uint64_t totalBytes = 0;
        /// In bytes a second.
        float downloadSpeed = 0;
    };

    Event<const DownloadProgressEventArgs&> DownloadProgressChanged;
    /// The archive is in place.
    Event<> DownloadProgressCompleted;

    /// `zipfilePath` is the folder. Touches no file.
    CheckZipAssets(const std::string& zipfilePath, std::vector<std::string> remoteUris, std::string zipVersion);

    /// Asks the current mirror for the archive's size, and gives `action` that, or 0 on failure.
    Task<> GetZipSize(Callback<void(uint64_t)> action);
    /// Without a size from `GetZipSize` it takes the one that the mirror announces. Throws IoError when "temp" cannot
    /// be opened, moved or removed.
    Task<> StartDownload();
    /// The older way: asks for the size itself, and appends straight to "zipFile.zip".
    Task<> DownloadFile();

    /// Turns the extracted "bundles/zip_Manifest.yaml" into the local asset manifest, and notes the archive's version.
    /// Failures are logged.
    void SaveAssetFile() const;

private:
    /// Stores the size. False, after logging why, when it cannot be learnt.
    Task<bool> QuerySize();
    /// Both ask the current mirror for what their file lacks, and say whether the file is then whole.
    Task<bool> ResumeTemp();
    Task<bool> AppendToArchive();
    Task<> ReportEverySecond(engine::net::WebRequest request) const;
    /// What is wrong with `path` after the request that was to complete it, if anything is.
    [[nodiscard]] std::optional<std::string> Judge(const engine::net::WebRequest& request,
                                                   const std::string& path) const;

    void onProgress(uint64_t current, float speed) const;
    /// After the last mirror it goes back to the first, and gives false.
    bool AutoSelectRemoteUrl();
    [[nodiscard]] std::string GetRemoteUrl() const;
    [[nodiscard]] std::string ArchiveUrl() const;

    std::string localVersionFile;
    std::string zipVersionFile;
    std::vector<std::string> remoteUris;
    int remoteUrlIndex = 0;
    /// 0 while it is unknown.
    uint64_t fileSize = 0;
    uint64_t downloadedBytes = 0;
    std::string tempPath;
    std::string savePath;
    std::string dawnloadVersion;
    std::string zipVersionDownBakeup;
};

}  // namespace lumbra
