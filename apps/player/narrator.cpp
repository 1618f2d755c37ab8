#include "narrator.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "base/text/strings.h"
#include "engine/loop/console.h"
#include "engine/loop/time.h"
#include "framework/events/event_center.h"
#include "installers/download_utility.h"
#include "launcher/tables/download_event_definition.h"
#include "patch/high_speed_background_downloader.h"
#include "scenes/dialogs/init_update_controller.h"

namespace player {
namespace {

using base::Bind;
using lumbra::DownloadUtility;
using lumbra::PatchDownloader::DownloadProgressInfo;
using lumbra::PatchDownloader::HighSpeedBackgroundDownloader;

/// A run reports after every file and twice a second besides; a log that scrolls by is read by nobody.
constexpr double kProgressInterval = 1;

void Print(std::FILE* stream, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

}  // namespace

void Say(std::string_view topic, std::string_view text) {
    engine::Console::Flush();
    Print(stdout, base::Concat(topic, ": ", text, "\n"));
}

namespace {

/// As the download scene's bar: by bytes where the run knows them, else by files; whole percents, never rounded up.
int PercentOf(const DownloadProgressInfo& report) {
    const auto [done, total] = report.totalBytes > 0
                                   ? std::pair(report.bytesDownloaded, report.totalBytes)
                                   : std::pair<int64_t, int64_t>(report.currentFiles, report.totalFiles);
    if (total <= 0) return 0;
    return static_cast<int>(std::clamp(done, int64_t{0}, total) * 100 / total);
}

std::string ProgressLine(const DownloadProgressInfo& report, int percent) {
    const auto speed = static_cast<uint64_t>(report.downloadSpeed > 0 ? report.downloadSpeed : 0);
    const std::string done = report.totalBytes > 0
                                 ? DownloadUtility::ToSmartSize(report.bytesDownloaded) + "/" +
                                       DownloadUtility::ToSmartSize(report.totalBytes)
                                 : base::Format("{0}/{1} files", report.currentFiles, report.totalFiles);
    return base::Format("{0}%, {1}, {2}/s", percent, done, DownloadUtility::ToSmartSize(speed));
}

}  // namespace

void PrintOnlyErrors() {
    engine::Console::SetSink([](engine::LogType type, std::string_view text) {
        if (type == engine::LogType::Information || type == engine::LogType::Warning) return;
        Print(stderr, base::Concat("error: ", text, "\n"));
    });
}

Narrator::Narrator() {
    engine::Scenes::Loaded() += Bind<&Narrator::OnSceneLoaded>(this);
    engine::Scenes::Unloaded() += Bind<&Narrator::OnSceneUnloaded>(this);
    lumbra::EventCenter::Observe(lumbra::DownloadEventDefinition::ShowDownloadDiolag,
                                 Bind<&Narrator::OnDialogRequested>(this));
}

void Narrator::OnSceneLoaded(const engine::Scene& scene, engine::LoadMode /*mode*/) { Say("scene", scene.Name()); }

void Narrator::OnSceneUnloaded(const engine::Scene& scene) {
    if (scene.Name() == "Download" && !std::exchange(_hasDownloaded, false)) Say("download", "nothing to fetch");
}

void Narrator::OnDialogRequested(const lumbra::ObjectArray& request) {
    const std::string text = base::Replace(request[0].ToString(), "\n", " ");
    // A request reaches only a dialog that exists, and the scene "Splash" has none: it has no button to press.
    if (!engine::Scenes::FindComponent<lumbra::InitUpdateController>()) {
        return Say("dialog", text + " (no scene shows it)");
    }
    Say("dialog", base::Format("{0} [{1}]", text, request[1]));

    // No download starts unasked, and to look for the downloader any earlier would be to make it.
    if (const auto downloader = engine::Scenes::FindComponent<HighSpeedBackgroundDownloader>()) {
        downloader->OnDownloadCompleted -= Bind<&Narrator::OnDownloadCompleted>(this);
        downloader->OnDownloadCompleted += Bind<&Narrator::OnDownloadCompleted>(this);
        downloader->OnProgressUpdated -= Bind<&Narrator::OnProgressUpdated>(this);
        downloader->OnProgressUpdated += Bind<&Narrator::OnProgressUpdated>(this);
    }
}

void Narrator::OnProgressUpdated(const DownloadProgressInfo& info) {
    if (info.totalFiles <= 0 || _hasSaidWhole) return;
    // The report's counts and speed, with the sizes that the run has by then, as the scene reads them.
    DownloadProgressInfo report = info;
    const DownloadProgressInfo run = HighSpeedBackgroundDownloader::Instance()->GetProgressInfo();
    report.bytesDownloaded = run.bytesDownloaded;
    report.totalBytes = run.totalBytes;

    const int percent = PercentOf(report);
    const double now = engine::Time::Real();
    // The whole is always told, however soon after the line before.
    if (percent < 100 && _progressSaidAt && now - *_progressSaidAt < kProgressInterval) return;
    _progressSaidAt = now;
    _hasSaidWhole = percent == 100;
    Say("progress", ProgressLine(report, percent));
}

void Narrator::OnDownloadCompleted(bool succeeded) {
    _hasDownloaded = true;
    // A retry starts a run of its own.
    _progressSaidAt.reset();
    _hasSaidWhole = false;
    if (!succeeded) return Say("download", "failed");
    const auto progress = HighSpeedBackgroundDownloader::Instance()->GetProgressInfo();
    Say("download", base::Format("{0} files, {1} bytes", progress.totalFiles, progress.totalBytes));
}

}  // namespace player
