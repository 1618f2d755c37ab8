#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

/// Gives the running components their steps of each frame, in the order of their enabling, and makes delayed calls.
/// Any step may enable, disable or destroy any component. The world owns it.
class ComponentSteps {
public:
    void Add(Component& component);
    void Remove(const Component& component);

    /// The start steps, then the delayed calls that are due.
    void BeginFrame();
    /// One step of every component that has started.
    void Run(void (Component::*step)());

    void CallLater(Component& component, std::string method, float delay, float interval);
    /// An empty name stands for every method.
    void CancelDelayedCalls(const Component& component, std::string_view method);
    [[nodiscard]] bool HasDelayedCall(const Component& component, std::string_view method) const;
    void DropDelayedCalls() { _calls.clear(); }

private:
    struct DelayedCall {
        /// Absent once the call is made or cancelled.
        Handle<Component> component;
        std::string method;
        double due;
        float interval;
        int64_t frame;

        [[nodiscard]] bool Matches(const Component& of, std::string_view name) const;
    };

    void CloseGaps();
    void RunStarts();
    void MakeDelayedCalls();

    /// A component that leaves makes a gap, so that a walk under way keeps its place.
    std::vector<Component*> _running;
    bool _hasGaps = false;
    bool _hasUnstarted = false;
    std::vector<DelayedCall> _calls;
};

}  // namespace engine
