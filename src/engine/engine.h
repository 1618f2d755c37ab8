#pragma once

#include <string>

namespace engine {

struct EngineOptions {
    std::string builtinFolder;
    std::string dataFolder;
    /// Time then passes only when `Time::AdvanceManualClock` says so.
    bool manualClock = false;
};

/// Starts the engine's facilities and, when it goes, shuts them down in order. There is one at a time, and the thread
/// that makes it is the main thread.
class Engine {
public:
    explicit Engine(const EngineOptions& options);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();
};

}  // namespace engine
