#include <atomic>
#include <csignal>
#include <cstdio>

#include <malloc.h>
#include <sched.h>
#include <unistd.h>

#include "autopilot.h"
#include "base/text/format.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/loop/loop.h"
#include "engine/platform/folder_lock.h"
#include "engine/platform/url_opener.h"
#include "lab/lab.h"
#include "launcher/build_settings.h"
#include "launcher/modules/module_file.h"
#include "log_printer.h"
#include "narrator.h"
#include "options.h"
#include "scenes/register_types.h"

namespace player {
namespace {

enum ExitCode { kDone = 0, kQuitEarly = 1, kCannotRun = 2 };

/// Whoever sent the signal meant the run to end there. Lock-free, so that a handler on any thread may set it.
std::atomic<bool> isEndedBySignal = false;

void QuitOnSignals() {
    for (const int signal : {SIGINT, SIGTERM}) {
        std::signal(signal, [](int) {
            isEndedBySignal = true;
            engine::Application::Quit();
        });
    }
    // A script that has read enough must not end a download.
    std::signal(SIGPIPE, SIG_IGN);
}

/// Each thread that allocates would get an arena of its own, and the pool's threads keep what their bodies freed: on
/// two cores, a third of the player's peak. Four arenas hold what they need there. Which threads share one follows the
/// order in which they first allocate: with two, the main thread and the network thread shared one in up to half of
/// the runs, and both waited on its lock thousands of times; with four, no run showed that. With many cores the
/// threads would wait for each other's arena instead, so those keep the default.
void ShareArenasOnFewCores() {
#if defined(M_ARENA_MAX) && defined(CPU_COUNT)
    constexpr int kFewCores = 4;
    if (cpu_set_t set; sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) <= kFewCores) {
        mallopt(M_ARENA_MAX, 4);
    }
#endif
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
    if (lumbra::ModuleFile::TrustsUnsigned())
        Say("warning", "downloaded modules run unchecked (modules.allowUnsigned)");
    lumbra::RegisterSceneTypes();
    sample::RegisterLabTypes();
    Narrator narrator;
    Autopilot autopilot(options);
    OpenFirstScene(options.scene);
    engine::Loop::Run();

    autopilot.SaveScreenshot();
    // A start that fails or is declined ends the same way in a window as off screen.
    if (autopilot.HasArrived() || (isEndedBySignal && !options.until)) return kDone;
    Say("quit", base::Concat("before the scene ", *autopilot.Goal(), "; player --log --data ", data, " shows why"));
    return kQuitEarly;
}

}  // namespace
}  // namespace player

int main(int argc, char** argv) try {
    player::ShareArenasOnFewCores();
    player::QuitOnSignals();
    const auto options = player::ReadOptions(argc, argv);
    if (!options) return player::kDone;
    if (options->printLog) {
        player::PrintLog(options->engine.dataFolder);
        return player::kDone;
    }
    return player::Play(*options);
} catch (const std::exception& error) {
    std::fprintf(stderr, "player: %s\n", error.what());
    return player::kCannotRun;
}
