#pragma once

#include <cstdint>
#include <limits>

#include "base/callback.h"
#include "engine/scene/component.h"

namespace lumbra::Framework {

/// Fires when the pointer has been held anywhere for `duration` seconds. On a phone that is real time and it fires on
/// release; with a mouse it is game time and it fires while the button is still down, once for each press.
class HoldGoal : public engine::Component {
public:
    float duration = 0;

    [[nodiscard]] uint32_t goalEventID() const { return _goalEventID; }
    void SetGoalEventID(uint32_t id) { _goalEventID = id; }
    [[nodiscard]] const base::Callback<void()>& onGoal() const { return _onGoal; }
    void SetOnGoal(base::Callback<void()> callback) { _onGoal = std::move(callback); }

    static void Reflect(base::TypeBuilder<HoldGoal>& type);

protected:
    void OnUpdate() override;
    /// The release may come while it is disabled, so a press under way is forgotten.
    void OnDisable() override { ForgetPress(); }

private:
    static constexpr double kIdle = std::numeric_limits<float>::lowest();

    void FollowTouch();
    void FollowMouse();
    void ForgetPress();
    void Goal();

    uint32_t _goalEventID = 0;
    base::Callback<void()> _onGoal;
    /// When the hold began.
    double _lastTime = kIdle;
    bool _isTriggered = false;
};

}  // namespace lumbra::Framework
