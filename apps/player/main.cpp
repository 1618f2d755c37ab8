#include <csignal>
#include <cstdio>

#include <unistd.h>

#include "autopilot.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/loop/loop.h"
#include "engine/platform/folder_lock.h"
#include "engine/platform/url_opener.h"
#include "framework/log/zorv_log.h"
#include "lab/lab.h"
#include "launcher/build_settings.h"
#include "narrator.h"
#include "options.h"
#include "scenes/register_types.h"

namespace player {
namespace {

enum ExitCode { kDone = 0, kQuitEarly = 1, kCannotRun = 2 };

void QuitOnSignals() {
    for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, [](int) { engine::Application::Quit(); });
    // A script that has read enough must not end a download.
    std::signal(SIGPIPE, SIG_IGN);
}

void OpenFirstScene(const std::string& name) {
    const auto scene = engine::Scenes::LoadAsync(name);
    while (!scene.IsDone()) engine::Loop::RunFrame();
    scene.Result();
}

ExitCode Play(const Options& options) {
    const std::string& data = options.engine.dataFolder;
    const engine::FolderLock lock(data);
    if (access(data.c_str(), W_OK) != 0) throw base::IoError("Cannot write to the data folder " + data);
    if (!options.verbose) PrintOnlyErrors();
    if (!options.engine.display.windowed) engine::UrlOpener::Replace([](const std::string& url) { Say("open", url); });

    const engine::Engine engine(options.engine);
    lumbra::BuildSettings::Check();
    lumbra::RegisterSceneTypes();
    sample::RegisterLabTypes();
    Narrator narrator;
    Autopilot autopilot(options);
    OpenFirstScene(options.scene);
    engine::Loop::Run();

    autopilot.SaveScreenshot();
    if (autopilot.HasArrived()) return kDone;
    Say("quit", "before the scene " + *options.until + "; the log is in " + lumbra::ZORVLog::DefaultLogPath());
    return kQuitEarly;
}

}  // namespace
}  // namespace player

int main(int argc, char** argv) try {
    player::QuitOnSignals();
    const auto options = player::ReadOptions(argc, argv);
    return options ? player::Play(*options) : player::kDone;
} catch (const std::exception& error) {
    std::fprintf(stderr, "player: %s\n", error.what());
    return player::kCannotRun;
}
