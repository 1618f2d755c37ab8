#pragma once

#include <string>

#include "engine/ui/display/display.h"

namespace engine {

struct EngineOptions {
    std::string builtinFolder;
    std::string dataFolder;
    /// Time then passes only when `Time::AdvanceManualClock` says so.
    bool manualClock = false;
    ui::DisplayOptions display;
};

/// Starts the engine's facilities and, when it goes, shuts them down in order. There is one at a time, and the thread
/// that makes it is the main thread.
class Engine {
public:
    explicit Engine(const EngineOptions& options);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

private:
    /// Made first, so that nothing else has started if no window can be opened.
    ui::Display _display;
};

}  // namespace engine
