/*
 * Keeps the program's folders, run flags and lifecycle events in variables private to this file.
 * Engine fills them through Start, runs the quit handlers through AnnounceQuit and resets them
 * through Stop. Quit merely sets a flag, which the loop has to poll.
 */
#include "engine/application.h"

#include <atomic>

#include "base/files/guard.h"
#include "engine/loop/console.h"
#include "engine/platform/settings.h"

namespace engine {
namespace {

Setting<std::string> version{"application.version", "1.0.0"};
Setting<bool> isEditor{"application.editor", false};

std::string builtin;
std::string data;
std::string package;
// Atomic because other threads may read or set the flags at any time. The plain strings above have
// no such protection, so they must be written before other threads read them.
std::atomic<bool> isPlaying = false;
std::atomic<bool> isQuitRequested = false;
base::Event<> onQuitting;
base::Event<bool> onPause;
base::Event<bool> onFocus;

// "/data//" becomes "/data", while a lone "/" stays, since it is the root.
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.ends_with('/')) path.pop_back();
    return path;
}

}  // namespace

const std::string& Application::DataFolder() { return data; }

const std::string& Application::BuiltinFolder() { return builtin; }

const std::string& Application::PackagePath() { return package; }

void Application::SetPackagePath(std::string path) { package = std::move(path); }

const std::string& Application::Version() { return version.Get(); }

bool Application::IsEditor() { return isEditor.Get(); }

bool Application::IsPlaying() { return isPlaying; }

void Application::Quit() { isQuitRequested = true; }

bool Application::IsQuitRequested() { return isQuitRequested; }

base::Event<>& Application::OnQuitting() { return onQuitting; }

base::Event<bool>& Application::OnPause() { return onPause; }

base::Event<bool>& Application::OnFocus() { return onFocus; }

void Application::Start(std::string builtinFolder, std::string dataFolder) {
    builtin = WithoutTrailingSlashes(std::move(builtinFolder));
    data = WithoutTrailingSlashes(std::move(dataFolder));
    // "/opt/game/assets" gives "/opt/game", and "assets" gives ".". This overwrites any earlier
    // SetPackagePath, which therefore has to follow Start.
    const size_t slash = builtin.rfind('/');
    package = slash == std::string::npos ? "." : builtin.substr(0, slash);
    // The data folder is outside input: a user or another program may have put anything in it.
    base::GuardFolder(data);
    isPlaying = true;
}

void Application::AnnounceQuit() {
    for (const auto& handler : onQuitting.Snapshot()) Guarded(handler);
}

void Application::Stop() {
    onQuitting.Clear();
    onPause.Clear();
    onFocus.Clear();
    isPlaying = false;
    // Start does not reset this, so a request left standing would still be seen in the next run.
    isQuitRequested = false;
    Console::Flush();
    base::GuardFolder("");
}

}  // namespace engine
