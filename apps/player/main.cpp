#include <algorithm>
#include <array>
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
#include "engine/scene/built_in_scenes.h"
#include "framework/log/zorv_debug.h"
#include "lab/lab.h"
#include "launcher/build_settings.h"
#include "launcher/modules/module_file.h"
#include "log_printer.h"
#include "narrator.h"
#include "options.h"
#include "scenes/register_types.h"

namespace player {
namespace {

enum ExitCode { kDone = 0, kQuitEarly = 1, kCannotRun = 2, kEndedBySignal = 128 };

/// The signal that ended the run, 0 for none: whoever sent it meant the run to end there. Lock-free, so that a handler
/// on any thread may set it.
std::atomic<int> endingSignal = 0;
static_assert(std::atomic<int>::is_always_lock_free);

void QuitOnSignals() {
    for (const int signal : {SIGINT, SIGTERM}) {
        std::signal(signal, [](int received) {
            endingSignal = received;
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

/// The scenes that the launcher opens from the downloaded bundles, besides the built-in ones.
constexpr std::array kBundleScenes = {"Ready", "UI"};

/// A run until a scene that never comes would go on for ever.
void CheckGoal(const std::optional<std::string>& scene) {
    if (!scene || engine::FindBuiltInScene(*scene) || std::ranges::find(kBundleScenes, *scene) != kBundleScenes.end()) {
        return;
    }
    throw base::ArgumentError(base::Concat("--until: there is no scene ", *scene,
                                           "; it names a built-in scene, or one of the game's: Ready or UI"));
}

/// As a shell expects of a program that a signal ended, with the install left as after any other cut. Once the run has
/// come to its goal there is nothing left to finish.
ExitCode Interrupted(int signal, bool hasArrived) {
    const std::string name = signal == SIGINT ? "SIGINT" : "SIGTERM";
    lumbra::ZORVDebug::LogWarning("[Player] interrupted by " + name);
    Say("quit", "interrupted by " + name + (hasArrived ? "" : "; the next start finishes what was left"));
    return static_cast<ExitCode>(kEndedBySignal + signal);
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
    CheckGoal(options.until);
    Narrator narrator;
    Autopilot autopilot(options);
    OpenFirstScene(options.scene);
    engine::Loop::Run();

    autopilot.SaveScreenshot();
    if (const int signal = endingSignal) return Interrupted(signal, autopilot.HasArrived());
    // A start that fails or is declined ends the same way in a window as off screen.
    if (autopilot.HasArrived()) return kDone;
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
