#include "engine/engine.h"

#include "engine/application.h"
#include "engine/async/pool.h"
#include "engine/async/scheduler.h"
#include "engine/bundles/bundle.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/register_types.h"
#include "engine/scene/world.h"

namespace engine {

Engine::Engine(const EngineOptions& options) {
    Time::Start(options.manualClock);
    Loop::Start();
    Application::Start(options.builtinFolder, options.dataFolder);
    RegisterTypes();
    World::Get().Start();
    Bundle::Start();
}

Engine::~Engine() {
    Application::AnnounceQuit();
    World::Get().Stop();

    scheduler::Stop();
    Pool::Stop();
    Bundle::Stop();

    Loop::Stop();
    Application::Stop();
}

}  // namespace engine
