#include "patch/strategies/transfer_stats.h"

#include "engine/loop/time.h"
#include "engine/platform/android_bridge.h"

namespace lumbra::PatchDownloader {

float TransferStats::ElapsedTime() const { return (EndTime > 0 ? EndTime : FrameTime()) - StartTime; }

float TransferStats::AverageSpeedMBps() const {
    const float elapsed = ElapsedTime();
    return elapsed > 0 ? static_cast<float>(DownloadedBytes) / kMegabyte / elapsed : 0;
}

float TransferStats::FractionOf(int files) const { return static_cast<float>(files) / static_cast<float>(TotalFiles); }

float FrameTime() { return static_cast<float>(engine::Time::Scaled()); }

std::optional<int64_t> QueryAvailableMemory() try {
    return engine::AndroidBridge::AvailableMemory();
} catch (const engine::JavaError&) {
    return std::nullopt;
}

}  // namespace lumbra::PatchDownloader
