#pragma once

#include <cstdint>
#include <string>

#include "patch/records/download_records.h"

// How the managers and their panels show sizes, times and states.

namespace lumbra::PatchDownloader {

/// "512.00 B" or "1.50 KB", up to TB.
[[nodiscard]] std::string SizeText(int64_t bytes);
/// "512 B" or "1.5 KB", up to GB.
[[nodiscard]] std::string ShortSizeText(int64_t bytes);

[[nodiscard]] std::string GetStatusDisplayName(DownloadStatus status);

/// Drops the fraction of a speed or a time, and keeps an absurd one within range.
[[nodiscard]] int64_t WholePart(float value);

}  // namespace lumbra::PatchDownloader
