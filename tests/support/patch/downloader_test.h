#pragma once

#include <optional>
#include <string>
#include <vector>

#include "patch/high_speed_background_downloader.h"
#include "support/framework/framework_test.h"
#include "support/patch/patch_mirror.h"

namespace support {

/// The patch downloader, a mirror, and the download scene's way of driving the one against the other.
class DownloaderTest : public FrameworkTest {
protected:
    using Downloader = lumbra::PatchDownloader::HighSpeedBackgroundDownloader;
    using BatchMode = Downloader::BatchMode;
    using DownloadStatus = lumbra::PatchDownloader::DownloadStatus;

    struct Analysis {
        bool success = false;
        int64_t bytes = 0;
        int files = 0;
        bool operator==(const Analysis&) const = default;
    };

    DownloaderTest();
    ~DownloaderTest() override { ShutDown(); }

    /// A new start of the application on the same folders.
    void Restart();

    /// Sets the target and the mirrors.
    void Aim(int version);
    /// Aims, and runs the analysis and whatever it prepares or records.
    Analysis Analyze(int version);
    /// Starts the prepared run and gives its result.
    bool Download();
    /// Whether the game would start afterwards.
    bool Update(int version);
    /// Waits for the active run, whichever it is.
    void AwaitIdle();

    [[nodiscard]] PatchFiles Installed() const { return InstalledFiles(folder); }
    [[nodiscard]] int Header() const;
    [[nodiscard]] bool IsUpdatePending() const;

    PatchMirror mirror;
    std::vector<std::string> mirrors{mirror.Base()};
    std::string folder = data / "bundles";
    base::Handle<Downloader> downloader;

    /// What the downloader has raised.
    std::vector<DownloadStatus> statuses;
    std::string lastMessage;
    std::vector<bool> completions;
    std::vector<lumbra::PatchDownloader::DownloadProgressInfo> reports;

private:
    void Attach();
};

}  // namespace support
