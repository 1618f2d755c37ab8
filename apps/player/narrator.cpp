#include "narrator.h"

#include <cstdio>

#include "base/text/strings.h"
#include "engine/loop/console.h"
#include "framework/events/event_center.h"
#include "launcher/tables/download_event_definition.h"
#include "patch/high_speed_background_downloader.h"
#include "scenes/dialogs/init_update_controller.h"

namespace player {
namespace {

using base::Bind;
using lumbra::PatchDownloader::HighSpeedBackgroundDownloader;

void Print(std::FILE* stream, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

}  // namespace

void Say(std::string_view topic, std::string_view text) {
    engine::Console::Flush();
    Print(stdout, base::Concat(topic, ": ", text, "\n"));
}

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
    }
}

void Narrator::OnDownloadCompleted(bool succeeded) {
    _hasDownloaded = true;
    if (!succeeded) return Say("download", "failed");
    const auto progress = HighSpeedBackgroundDownloader::Instance()->GetProgressInfo();
    Say("download", base::Format("{0} files, {1} bytes", progress.totalFiles, progress.totalBytes));
}

}  // namespace player
