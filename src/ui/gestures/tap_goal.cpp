/*
 * Counts taps in a timed window and reports when the number is exactly right. The first tap opens
 * the window by starting a timer and noting its position, and Reset, called by that timer, closes
 * it and judges the count.
 */
#include "ui/gestures/tap_goal.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/input/input.h"
#include "framework/events/event_center.h"
#include "framework/timing/invocation.h"

namespace lumbra::Framework {
namespace {

using engine::ui::Input;

/// How many pixels a tap may lie from the first, on each axis.
constexpr float kReach = 50;

// Gives one answer per frame, so two fingers that land in the same frame count as one tap.
bool WasTapped() {
    const auto touches = Input::Touches();
    return Input::WentDown(engine::ui::Key::MouseLeft) ||
           std::any_of(touches.begin(), touches.end(),
                       [](const auto& touch) { return touch.phase == engine::ui::TouchPhase::Began; });
}

engine::Vector2 PointerPosition() {
    return Input::Touches().empty() ? Input::MousePosition() : Input::Touches().front().position;
}

}  // namespace

void TapGoal::OnUpdate() {
    if (!WasTapped()) return;
    if (_invokeID == 0) {
        _currentTapCount = 0;
        _invokeID = Invocation::Invoke(base::Bind<&TapGoal::Reset>(this), duration, true);
        _lastPos = PointerPosition();
    }
    const engine::Vector2 away = PointerPosition() - _lastPos;
    if (std::abs(away.x) > kReach || std::abs(away.y) > kReach) {
        _currentTapCount = 0;
        Invocation::Cancel(_invokeID);
    }
    ++_currentTapCount;
}

void TapGoal::Reset() {
    // Cleared whatever the result, so that the next tap opens a new window.
    _invokeID = 0;
    // Waiting for the timer lets a surplus tap spoil the goal: with tapCount 2, a third tap makes
    // the count 3 and nothing fires.
    if (_currentTapCount != tapCount) return;
    EventCenter::Dispatch(_goalEevntID);
    Exec::Ex(_onGoal);
}

}  // namespace lumbra::Framework
