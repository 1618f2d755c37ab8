#include "patch_lab/harnesses/mode_timing.h"

#include "engine/async/semaphore.h"
#include "engine/async/waits.h"
#include "patch/high_speed_background_downloader.h"
#include "patch/strategies/transfer_stats.h"

namespace lumbra::PatchDownloader {
namespace {

Task<> WhenIdle(Handle<HighSpeedBackgroundDownloader> downloader, double pollSeconds) {
    while (downloader->IsDownloading()) co_await engine::Delay(pollSeconds);
}

}  // namespace

Task<ModeTiming> TimeBatchMode(DownloaderBatchMode mode, double pollSeconds, Callback<bool()> isCancelled) {
    // Without turns, a timing could start its run between two polls of the last, which would then time both.
    static const engine::Semaphore turns(1);
    const auto turn = co_await turns.Acquire();
    const auto downloader = HighSpeedBackgroundDownloader::Instance();
    co_await WhenIdle(downloader, pollSeconds);

    const float start = FrameTime();
    if (!isCancelled()) {
        // Or this run would resume the last one, and be timed fetching nothing.
        downloader->ClearProgress();
        downloader->SetBatchMode(mode);
        downloader->StartBatchOptimizedDownload(mode);
        co_await WhenIdle(downloader, pollSeconds);
    }
    co_return {mode, start, FrameTime(), !isCancelled() && downloader->LastBatchDownloadSucceeded()};
}

}  // namespace lumbra::PatchDownloader
