#include "engine/engine.h"

#include "engine/application.h"
#include "engine/async/pool.h"
#include "engine/async/scheduler.h"
#include "engine/bundles/bundle.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/net/web_request.h"
#include "engine/platform/device.h"
#include "engine/platform/preferences.h"
#include "engine/platform/settings.h"
#include "engine/register_types.h"
#include "engine/scene/world.h"

namespace engine {

Engine::Engine(const EngineOptions& options) : _display(options.display) {
    // First, since a bad file ends the start while there is nothing to undo.
    Settings::Load(options.builtinFolder + "/" + Settings::kFileName);
    Heap::KeepFreedMemory();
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
    // Ahead of the pool, where a job may be blocked in a request.
    net::WebRequest::AbortAll();
    Pool::Stop();
    Bundle::Stop();
    CloseStoredValues();

    Loop::Stop();
    Application::Stop();
}

}  // namespace engine
