#pragma once

#include <cstdint>
#include <string>

#include "framework/vocabulary.h"
#include "patch/records/download_records.h"

namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

namespace lumbra::PatchDownloader {

/// (success, bytes to fetch, files to fetch)
using AnalysisCallback = Callback<void(bool, int64_t, int)>;

/// The downloader's settings and events: all of it that its inner pieces see. Main thread only.
struct DownloaderSurface {
    /// Waits `downloadDelaySeconds` before every fetch.
    bool simulateSlowDownload = false;
    float downloadDelaySeconds = 1;
    /// Whether the progress file is written and read.
    bool enableResume = true;

    // Scene data may set these; they steer nothing.
    int maxRetryAttempts = 5;
    float retryDelaySeconds = 2;
    int batchBufferSize = 50;
    bool enableAdaptiveMemory = false;
    bool enablePipeline = false;

    // Controls that the downloader keeps up to date by itself. Any may be absent.
    Handle<engine::ui::Text> statusText;
    Handle<engine::ui::Text> progressText;
    Handle<engine::ui::Slider> totalProgressBar;
    Handle<engine::ui::Text> totalProgressText;

    // A subscriber may start, cancel or stop a download. Its errors go to the console and disturb nothing.

    /// After every finished file, and every 0.5 s while the status is Downloading.
    Event<const DownloadProgressInfo&> OnProgressUpdated;
    Event<DownloadStatus, const std::string&> OnStatusChanged;
    /// At the end of a prepared run and of `DownloadFiles`, unless it was stopped.
    Event<bool> OnDownloadCompleted;
    /// An analysis has found files, and `StartPreparedDownload` may be called.
    Event<> OnDownloadPrepared;
    /// Only by the older analysis, when it finds nothing to fetch.
    Event<bool, int64_t, int> OnVersionAnalysisCompleted;
};

}  // namespace lumbra::PatchDownloader
