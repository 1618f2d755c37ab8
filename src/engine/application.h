#pragma once

#include <string>

#include "base/event.h"

namespace engine {

/// Facts about the running program, and its end. The facts may be read from any thread.
class Application {
public:
    static constexpr const char* kEngineVersion = "1.0.0";

    /// The folder that the application may write to. No folder's path ends in "/".
    [[nodiscard]] static const std::string& DataFolder();
    /// The read-only folder of the files that ship with the application.
    [[nodiscard]] static const std::string& BuiltinFolder();
    /// Where the application itself is installed: its package file on a phone, else the built-in folder's parent.
    [[nodiscard]] static const std::string& PackagePath();
    static void SetPackagePath(std::string path);

    /// The settings "application.version" and "application.editor".
    [[nodiscard]] static const std::string& Version();
    [[nodiscard]] static bool IsEditor();

    /// True between the engine's start and its shut-down.
    [[nodiscard]] static bool IsPlaying();

    /// Ends the loop after the current frame. Safe in any thread and in a signal handler.
    static void Quit();
    [[nodiscard]] static bool IsQuitRequested();
    /// Raised once, after the last frame and before anything is destroyed.
    static base::Event<>& OnQuitting();

    /// Raised by the display, with true when the application is put aside and false when it is back.
    static base::Event<bool>& OnPause();
    static base::Event<bool>& OnFocus();

private:
    friend class Engine;
    static void Start(std::string builtinFolder, std::string dataFolder);
    static void AnnounceQuit();
    static void Stop();
};

}  // namespace engine
