#pragma once

#include <cstdint>

#include "base/callback.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace lumbra::Framework {

/// Fires `duration` real seconds after a first tap, if exactly `tapCount` taps have fallen near it by then.
class TapGoal : public engine::Component {
public:
    int tapCount = 0;
    float duration = 0;

    [[nodiscard]] uint32_t goalEevntID() const { return _goalEevntID; }
    void SetGoalEevntID(uint32_t id) { _goalEevntID = id; }
    [[nodiscard]] const base::Callback<void()>& onGoal() const { return _onGoal; }
    void SetOnGoal(base::Callback<void()> callback) { _onGoal = std::move(callback); }

    static void Reflect(base::TypeBuilder<TapGoal>& type);

protected:
    void OnUpdate() override;

private:
    /// Ends the window in which taps are counted.
    void Reset();

    uint32_t _goalEevntID = 0;
    base::Callback<void()> _onGoal;
    /// The window's timer; 0 while none is open.
    uint32_t _invokeID = 0;
    int _currentTapCount = 0;
    engine::Vector2 _lastPos;
};

}  // namespace lumbra::Framework
