#include "patch/strategies/transfer_stats.h"

#include "engine/loop/time.h"
#include "engine/platform/android_bridge.h"

namespace lumbra::PatchDownloader {

void TransferStats::Begin(const ResourceList& resources) {
    StartTime = FrameTime();
    TotalFiles = resources.Count();
    TotalBytes = resources.TotalLength();
}

float TransferStats::ElapsedTime() const { return (EndTime > 0 ? EndTime : FrameTime()) - StartTime; }

float TransferStats::MegabytesPerSecond(float seconds) const {
    return seconds > 0 ? static_cast<float>(DownloadedBytes) / kMegabyte / seconds : 0;
}

float TransferStats::FractionOf(int files) const { return static_cast<float>(files) / static_cast<float>(TotalFiles); }

float FrameTime() { return static_cast<float>(engine::Time::Scaled()); }

std::optional<int64_t> QueryAvailableMemory(const base::Callback<void(const std::string&)>& onFailure) try {
    return engine::AndroidBridge::AvailableMemory();
} catch (const engine::JavaError& error) {
    onFailure(error.what());
    return std::nullopt;
}

}  // namespace lumbra::PatchDownloader
