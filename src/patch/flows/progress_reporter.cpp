/*
 * Turns shared counters into progress events, control texts and log lines. The flows write the
 * public counters directly; a report then samples the speed, copies the counters into one record
 * and raises the event. One set of counts covers the analysed work and another the run, and both
 * pass through the same private steps. Bytes and speed belong to both, so resetting them affects
 * either kind of report.
 */
#include "patch/flows/progress_reporter.h"

#include <algorithm>
#include <cmath>

#include "base/text/pattern.h"
#include "base/text/strings.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/text/text.h"
#include "patch/log.h"
#include "patch/strategies/transfer_stats.h"

namespace lumbra::PatchDownloader {

void ProgressReporter::ResetProgressState() {
    progress = {.total = progress.total};
    fileProgress = {.total = fileProgress.total};
    // Not to be confused with the capitalised field of the same name, which UpdateCapacityInfo
    // sets: this one is the divisor for the byte percentage and the total in each report.
    totalBytesToDownload = 0;
    UpdateCapacityInfo(0, 0);
    ResetSpeed();
    hasLoggedActiveCdnBases = false;
}

void ProgressReporter::SetTotalBytes(int64_t totalBytes, std::string_view reason) {
    totalBytesToDownload = totalBytes;
    ResetSpeed();
    Log(reason.empty() ? "[HighSpeedBackgroundDownloader] Set total bytes to download: {0}"
                       : "[HighSpeedBackgroundDownloader] Set total bytes to download: {0} ({1})",
        totalBytes, reason);
}

void ProgressReporter::UpdateCapacityInfo(int64_t totalBytes, int totalFiles) {
    TotalBytesToDownload = totalBytes;
    TotalFilesToDownload = totalFiles;
}

void ProgressReporter::UpdateQueueProgressOnComplete(int queueIndex) {
    if (queueIndex >= 0 && queueIndex < kMaxQueues) ++queueProgress[queueIndex];
}

void ProgressReporter::ResetSpeed() {
    bytesDownloaded = 0;
    currentDownloadSpeed = 0;
    // The byte count has just gone back to zero, so samples taken against the old count would
    // distort the speed.
    _speed.Clear();
    _speed.Restart(FrameTime());
}

void ProgressReporter::TriggerProgressUpdate() {
    const float filePercent = progress.Percentage();
    // The byte share serves only the log line; the report follows files. The test for zero avoids
    // a division by zero when no total is known.
    const float bytePercent = totalBytesToDownload > 0
                                  ? static_cast<float>(bytesDownloaded) * 100 / static_cast<float>(totalBytesToDownload)
                                  : 0;
    // At 50 of 100 files and 440 of 1000 bytes the shares are 50% and 44%, which differ by 6
    // points, so the line is logged. Above 90% of the files it is logged whatever the bytes say.
    if (filePercent > 90 || std::abs(filePercent - bytePercent) > 5) {
        Log("📊 进度计算[文件优先]: 文件进度={0:F1}% ({1}/{2}), 字节进度={3:F1}% ({4}/{5}) [使用文件进度]", filePercent,
            progress.current, progress.total, bytePercent, FormatBytes(bytesDownloaded),
            FormatBytes(totalBytesToDownload));
    }
    Report(progress);
}

void ProgressReporter::TriggerProgressUpdateForFiles() { Report(fileProgress); }

void ProgressReporter::TriggerFinalProgressUpdate() {
    progress.current = progress.total;
    DownloadProgressInfo info = InfoOf(progress);
    // Set outright rather than computed, so the last report says 100% even for a total of zero
    // files. Bytes and speed are changed in this record only; the counters keep their values, and
    // so do the success and failure counts.
    info.percentage = 100;
    info.bytesDownloaded = totalBytesToDownload;
    info.downloadSpeed = 0;
    Notify(_surface.OnProgressUpdated, info);
    Log("[HighSpeedBackgroundDownloader] 🎯 最终进度: 100% ({0}/{0} 文件)", info.totalFiles);
}

void ProgressReporter::Report(const FileCounts& counts) {
    // Must come before the record is built, which copies the speed. When the meter takes no
    // sample, the previous speed stands.
    if (_speed.Sample(FrameTime(), bytesDownloaded)) currentDownloadSpeed = _speed.PerSecond();
    DownloadProgressInfo info = InfoOf(counts);
    info.percentage = std::min(info.percentage, 100.0f);
    Notify(_surface.OnProgressUpdated, info);
}

DownloadProgressInfo ProgressReporter::InfoOf(const FileCounts& counts) const {
    return {.totalFiles = counts.total,
            .currentFiles = counts.current,
            .successFiles = counts.success,
            .failedFiles = counts.failed,
            .percentage = counts.Percentage(),
            .bytesDownloaded = bytesDownloaded,
            .totalBytes = totalBytesToDownload,
            .downloadSpeed = currentDownloadSpeed};
}

void ProgressReporter::Show(const FileCounts& counts) const {
    const float percentage = counts.Percentage();
    // The slider receives a fraction, so 42.5% becomes 0.425.
    if (_surface.totalProgressBar) _surface.totalProgressBar->SetValue(percentage / 100);
    if (_surface.progressText) _surface.progressText->SetText(Format("{0:F1}%", percentage));
    if (_surface.totalProgressText) {
        _surface.totalProgressText->SetText(
            Format("总进度: {0}/{1} ({2:F1}%)", counts.current, counts.total, percentage));
    }
}

void ProgressReporter::UpdateStatusText(const std::string& status) const {
    if (_surface.statusText) _surface.statusText->SetText(status);
    ZORVDebug::Log(status);
}

void ProgressReporter::LogActiveDownloadBaseUrlsIfNeeded(const std::vector<std::string>& mirrors) try {
    if (hasLoggedActiveCdnBases) return;
    std::vector<std::string> hosts;
    for (const std::string& mirror : mirrors) {
        const std::string host = ExtractBaseUrl(mirror);
        const auto isSame = [&](const std::string& other) { return base::EqualsIgnoreCase(host, other); };
        if (!host.empty() && std::ranges::none_of(hosts, isSame)) hosts.push_back(host);
    }
    if (hosts.empty()) return;
    Log("[HighSpeedBackgroundDownloader] 🌐 当前下载基地址: {0}", base::Join(hosts, ", "));
    // Set only once a line was written, so a call without usable mirrors leaves the next call free
    // to log.
    hasLoggedActiveCdnBases = true;
} catch (const std::exception& error) {
    LogWarning("[HighSpeedBackgroundDownloader] ⚠️ 记录下载基地址失败: {0}", error.what());
}

std::string ProgressReporter::ExtractBaseUrl(const std::string& url) {
    // The groups are the scheme with its "://", the host or a bracketed IPv6 address, and the port
    // with its colon. A user name and password before "@" are matched but not captured, which
    // keeps them out of the result.
    static const base::Pattern kAddress(
        R"(^([A-Za-z][A-Za-z0-9+.\-]*://)(?:[^/?#@]*@)?(\[[^\]]+\]|[^/?#:\s]+)(:[0-9]+)?(?:[/?#]|$))");
    const auto match = kAddress.Find(url);
    if (!match) return url;
    const std::string scheme = base::ToLower((*match)[1]);
    const std::string& port = (*match)[3];
    // The scheme is already in lower case here, so capitals in the URL do not matter. After https,
    // ":443" is dropped while ":8443" stays.
    const bool isUsualPort = (scheme == "http://" && port == ":80") || (scheme == "https://" && port == ":443");
    return scheme + base::ToLower((*match)[2]) + (isUsualPort ? "" : port);
}

}  // namespace lumbra::PatchDownloader
