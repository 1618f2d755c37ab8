/*
 * Keeps the running components in one list and walks it by index, so that a step can add or remove
 * components during the walk. A component that leaves blanks its slot, and BeginFrame closes the
 * blanks before it runs start steps and then the due delayed calls. Delayed calls have a list of
 * their own that works alike: entries are blanked first and erased after the walk.
 */
#include "engine/scene/component_steps.h"

#include <algorithm>

#include "engine/loop/console.h"
#include "engine/loop/time.h"
#include "engine/scene/messages.h"

namespace engine {

void ComponentSteps::Add(Component& component) {
    component._slot = _running.size();
    _running.push_back(&component);
    _hasUnstarted |= component._stage != Component::Stage::Started;
}

// The component must be in the list, because `_slot` is used as its index unchecked.
void ComponentSteps::Remove(const Component& component) {
    _running[component._slot] = nullptr;
    _hasGaps = true;
}

void ComponentSteps::BeginFrame() {
    // Must not happen during a walk, as it moves components to lower slots: in [A, null, C], C
    // goes from slot 2 to slot 1.
    if (std::exchange(_hasGaps, false)) CloseGaps();
    if (_hasUnstarted) RunStarts();
    MakeDelayedCalls();
}

void ComponentSteps::CloseGaps() {
    std::erase(_running, nullptr);
    for (size_t slot = 0; slot < _running.size(); ++slot) _running[slot]->_slot = slot;
}

void ComponentSteps::RunStarts() {
    // The list grows by what the start steps enable, and that starts in this frame too.
    for (size_t slot = 0; slot < _running.size(); ++slot) {
        Component* component = _running[slot];
        if (!component || component->_stage == Component::Stage::Started) continue;
        // Set before the step, so that a component which its own start step removes and adds again
        // is not started twice.
        component->_stage = Component::Stage::Started;
        component->RunStep(&Component::OnStart);
    }
    _hasUnstarted = false;
}

void ComponentSteps::Run(void (Component::*step)()) {
    // The count is taken once, so components that this step adds wait for the next run.
    for (size_t slot = 0, count = _running.size(); slot < count; ++slot) {
        Component* component = _running[slot];
        if (component && component->_stage == Component::Stage::Started) component->RunStep(step);
    }
}

bool ComponentSteps::DelayedCall::Matches(const Component& of, std::string_view name) const {
    return component.Get() == &of && (name.empty() || name == method);
}

void ComponentSteps::CallLater(Component& component, std::string method, float delay, float interval) {
    // The frame number keeps a call without delay from being made in the frame that asked for it.
    _calls.push_back({&component, std::move(method), Time::Scaled() + delay, interval, Time::FrameCount()});
}

void ComponentSteps::CancelDelayedCalls(const Component& component, std::string_view method) {
    for (DelayedCall& call : _calls) {
        // The entry stays in place, as this may be called from within the walk of
        // MakeDelayedCalls.
        if (call.Matches(component, method)) call.component.Reset();
    }
}

bool ComponentSteps::HasDelayedCall(const Component& component, std::string_view method) const {
    return std::ranges::any_of(_calls, [&](const DelayedCall& call) { return call.Matches(component, method); });
}

void ComponentSteps::MakeDelayedCalls() {
    // A call may add calls, so none is held by reference while it runs.
    for (size_t i = 0, count = _calls.size(); i < count; ++i) {
        DelayedCall& call = _calls[i];
        if (!call.component || call.due > Time::Scaled() || call.frame == Time::FrameCount()) continue;
        Component& component = *call.component;
        const std::string method = call.method;
        if (call.interval > 0) {
            // Counted from the due time, so that a repeating call does not drift. A late one
            // catches up by one call a frame: due at 1.0 with interval 0.5, at time 2.2 it is
            // made, becomes due at 1.5 and is made again next frame.
            call.due += call.interval;
        } else {
            // Reset before the call, so that HasDelayedCall no longer finds it from inside the
            // method.
            call.component.Reset();
        }
        if (!CallByName(component, method))
            Console::Error(component.ToString() + " has no method '" + method + "' to call.");
    }
    std::erase_if(_calls, [](const DelayedCall& call) { return !call.component; });
}

}  // namespace engine
