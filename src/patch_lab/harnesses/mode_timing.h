#pragma once

#include "framework/vocabulary.h"
#include "patch/records/download_records.h"

namespace lumbra::PatchDownloader {

/// One run of the patch downloader in one of its batch modes. Times are those of the engine's clock.
struct ModeTiming {
    DownloaderBatchMode Mode = DownloaderBatchMode::Disabled;
    float StartTime = 0;
    float EndTime = 0;
    bool Success = false;

    [[nodiscard]] float Duration() const { return EndTime - StartTime; }
};

/// Runs the patch downloader, as it is set up, in that mode. The clock starts once the downloader is idle and earlier
/// timings have ended. A timing that `isCancelled` fails, and starts nothing if it has not yet.
Task<ModeTiming> TimeBatchMode(DownloaderBatchMode mode, double pollSeconds, Callback<bool()> isCancelled = nullptr);

}  // namespace lumbra::PatchDownloader
