#include "engine/scene/component.h"

#include "base/exception.h"
#include "engine/async/cancel.h"
#include "engine/loop/console.h"
#include "engine/scene/world.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

const std::string& Component::Name() const { return _owner.Peek() ? Owner().Name() : Object::Name(); }

void Component::SetName(std::string name) { Owner().SetName(std::move(name)); }

SceneObject& Component::Owner() const {
    if (SceneObject* owner = _owner.Peek()) return *owner;
    throw base::NullReferenceError("The component is on no scene object.");
}

void Component::SetEnabled(bool enabled) {
    _enabled = enabled;
    UpdateRunning();
}

bool Component::IsActiveAndEnabled() const { return _enabled && !_dying && _owner && _owner->IsActiveInScene(); }

Routine Component::StartRoutine(Task<> task) {
    if (_finished || !_owner || !_owner->IsActiveInScene()) {
        Console::Error("A routine cannot start on '" + Name() + "', which is inactive.");
        return {};
    }
    if (!_routines) _routines = std::make_unique<RoutineHost>();
    return _routines->Start(std::move(task));
}

void Component::StopRoutine(const Routine& routine) { routine.Stop(); }

void Component::StopAllRoutines() {
    if (_routines) _routines->StopAll();
}

CancelToken Component::DestroyToken() {
    if (!_destroySource) {
        _destroySource = std::make_unique<CancelSource>();
        if (_finished) _destroySource->Cancel();
    }
    return _destroySource->Token();
}

void Component::CallLater(std::string method, float delay, float interval) {
    World::Get().Steps().CallLater(*this, std::move(method), delay, interval);
}

void Component::CancelDelayedCalls(std::string_view method) { World::Get().Steps().CancelDelayedCalls(*this, method); }

bool Component::HasDelayedCall(std::string_view method) const {
    return World::Get().Steps().HasDelayedCall(*this, method);
}

void Component::Reconcile(const std::vector<Handle<Component>>& components) {
    for (const auto& component : components) {
        if (component) component->CreateIfDue();
    }
    for (const auto& component : components) {
        if (component) component->UpdateRunning();
    }
}

void Component::RunStep(void (Component::*step)()) {
    Guarded([&] { (this->*step)(); });
}

void Component::CreateIfDue() {
    if (_stage != Stage::New || _dying || !Owner().IsActiveInScene()) return;
    _stage = Stage::Creating;
    RunStep(&Component::OnCreate);
    _stage = Stage::Created;
}

void Component::UpdateRunning() {
    const bool running = _stage >= Stage::Created && IsActiveAndEnabled();
    if (running != _running) {
        _running = running;
        ComponentSteps& steps = World::Get().Steps();
        // Transforms are the commonest components, and have nothing to do in a frame.
        if (this != &GetTransform()) running ? steps.Add(*this) : steps.Remove(*this);
        RunStep(running ? &Component::OnEnable : &Component::OnDisable);
    }
    if (_routines && _owner && !_owner->IsActiveInScene()) _routines->StopAll();
}

void Component::Finish() {
    if (_finished) return;
    _finished = _dying = true;
    UpdateRunning();
    StopAllRoutines();
    if (_destroySource) Guarded([this] { _destroySource->Cancel(); });
    if (_stage != Stage::New) RunStep(&Component::OnDestroy);
}

void Component::TearDown() {
    if (_dying) return;
    Finish();
    MarkDestroyed();
    if (!_owner) return;
    World::Get().Bury(Pin());
    std::erase_if(_owner->_components, [this](const auto& component) { return component.get() == this; });
}

}  // namespace engine
