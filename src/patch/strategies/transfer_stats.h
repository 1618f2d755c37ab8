#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/callback.h"
#include "patch/records/resource_info.h"

namespace lumbra::PatchDownloader {

inline constexpr int64_t kMegabyte = 1 << 20;
/// What a strategy takes to be free where the device cannot be asked, and below what it calls memory low.
inline constexpr int64_t kAssumedMemory = 512 * kMegabyte;
inline constexpr int64_t kLowMemory = 100 * kMegabyte;

/// What the statistics of every batch strategy have in common. Times are those of the engine's clock, in seconds.
struct TransferStats {
    int TotalFiles = 0;
    int DownloadedFiles = 0;
    int WrittenFiles = 0;
    int FailedFiles = 0;
    int64_t TotalBytes = 0;
    int64_t DownloadedBytes = 0;
    float StartTime = 0;
    /// 0 until the end.
    float EndTime = 0;

    /// Sets the totals and the start time.
    void Begin(const ResourceList& resources);

    [[nodiscard]] float ElapsedTime() const;
    [[nodiscard]] float AverageSpeedMBps() const { return MegabytesPerSecond(ElapsedTime()); }
    /// The downloaded bytes over that time; 0 without any time.
    [[nodiscard]] float MegabytesPerSecond(float seconds) const;
    /// `files` as a part of `TotalFiles`; not a number when there are none.
    [[nodiscard]] float FractionOf(int files) const;
    /// By how many percent that many batch writes are fewer than a write for each file.
    [[nodiscard]] float IoReduction(int batchWrites) const { return (1 - FractionOf(batchWrites)) * 100; }
};

/// The engine's clock as the statistics hold it.
[[nodiscard]] float FrameTime();

/// The bytes that the device has free. Absent where Android cannot be asked; `onFailure` hears why.
[[nodiscard]] std::optional<int64_t> QueryAvailableMemory(
    const base::Callback<void(const std::string&)>& onFailure = nullptr);

}  // namespace lumbra::PatchDownloader
