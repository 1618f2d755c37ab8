#include "engine/engine.h"

#include "engine/application.h"
#include "engine/async/pool.h"
#include "engine/async/scheduler.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"

namespace engine {

Engine::Engine(const EngineOptions& options) {
    Time::Start(options.manualClock);
    Loop::Start();
    Application::Start(options.builtinFolder, options.dataFolder);
}

Engine::~Engine() {
    Application::AnnounceQuit();

    scheduler::Stop();
    Pool::Stop();

    Loop::Stop();
    Application::Stop();
}

}  // namespace engine
