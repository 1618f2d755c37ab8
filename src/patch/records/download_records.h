#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/enum_names.h"

namespace lumbra::PatchDownloader {

enum class DownloadStatus { Idle, Starting, Downloading, Paused, Cancelled, Completed, Failed, Resuming };
ENUM_NAMES(DownloadStatus, Idle, Starting, Downloading, Paused, Cancelled, Completed, Failed, Resuming)

/// Dev and Test builds log every attempt at a file.
enum class DownloaderBuildPublishType { Dev, Test, Product };
ENUM_NAMES(DownloaderBuildPublishType, Dev, Test, Product)

/// Known to callers as `HighSpeedBackgroundDownloader::BatchMode`. It may hold other numbers than these.
enum class DownloaderBatchMode { Disabled, QueueBatch, QueueAdaptive, QueuePipeline, AutoSelect };
ENUM_NAMES(DownloaderBatchMode, Disabled, QueueBatch, QueueAdaptive, QueuePipeline, AutoSelect)

/// Known to callers as `HighSpeedBackgroundDownloader::DownloadProgress`.
struct FileCounts {
    int total = 0;
    /// Finished, whether they succeeded or failed.
    int current = 0;
    int success = 0;
    int failed = 0;

    /// From 0 to 100; 0 without a total.
    [[nodiscard]] float Percentage() const;
    bool operator==(const FileCounts&) const = default;
};

/// A progress report. Receivers may keep it.
struct DownloadProgressInfo {
    int totalFiles = 0;
    int currentFiles = 0;
    int successFiles = 0;
    int failedFiles = 0;
    /// From 0 to 100, by files.
    float percentage = 0;
    std::optional<std::string> currentFile;
    int64_t bytesDownloaded = 0;
    int64_t totalBytes = 0;
    /// In bytes per second.
    float downloadSpeed = 0;
};

/// "512B", "1.50KB", "2.00MB" or "1.25GB".
[[nodiscard]] std::string FormatBytes(uint64_t bytes);

}  // namespace lumbra::PatchDownloader
