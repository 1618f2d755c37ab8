#include "patch_lab/managers/display_texts.h"

#include <algorithm>
#include <cmath>

#include "base/text/format.h"

namespace lumbra::PatchDownloader {
namespace {

constexpr std::string_view kUnits[] = {"B", "KB", "MB", "GB", "TB"};

std::string Scaled(std::string_view pattern, int64_t bytes, std::string_view largestUnit) {
    auto value = static_cast<double>(bytes);
    const std::string_view* unit = kUnits;
    for (; value >= 1024 && *unit != largestUnit; ++unit) value /= 1024;
    return base::Format(pattern, value, *unit);
}

}  // namespace

std::string SizeText(int64_t bytes) { return Scaled("{0:F2} {1}", bytes, "TB"); }

std::string ShortSizeText(int64_t bytes) {
    return bytes < 1024 ? base::Format("{0} B", bytes) : Scaled("{0:F1} {1}", bytes, "GB");
}

std::string GetStatusDisplayName(DownloadStatus status) {
    switch (status) {
        case DownloadStatus::Idle: return "空闲";
        case DownloadStatus::Starting: return "准备中";
        case DownloadStatus::Downloading: return "下载中";
        case DownloadStatus::Paused: return "已暂停";
        case DownloadStatus::Cancelled: return "已取消";
        case DownloadStatus::Completed: return "已完成";
        case DownloadStatus::Failed: return "失败";
        case DownloadStatus::Resuming: return "恢复中";
    }
    return base::ToText(status);
}

int64_t WholePart(float value) {
    constexpr float kLimit = 9e18f;
    return std::isnan(value) ? 0 : static_cast<int64_t>(std::clamp(value, -kLimit, kLimit));
}

}  // namespace lumbra::PatchDownloader
