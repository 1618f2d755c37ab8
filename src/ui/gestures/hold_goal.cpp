/*
 * Times how long the pointer is held and, when that is long enough, dispatches an event id and
 * runs a callback. OnUpdate picks the touch or the mouse path each frame; both keep the start in
 * _lastTime, where kIdle means that nothing is being timed, and both report through Goal.
 */
#include "ui/gestures/hold_goal.h"

#include "engine/loop/time.h"
#include "engine/platform/device.h"
#include "engine/ui/input/input.h"
#include "framework/events/event_center.h"
#include "framework/guards.h"

namespace lumbra::Framework {

using engine::Time;
using engine::ui::Input;
using engine::ui::Key;
using engine::ui::TouchPhase;

void HoldGoal::OnUpdate() {
    if (engine::Device::IsMobile()) {
        FollowTouch();
    } else {
        FollowMouse();
    }
}

void HoldGoal::FollowTouch() {
    if (Input::Touches().empty()) return;
    const TouchPhase phase = Input::Touches().front().phase;
    if (phase == TouchPhase::Began) _lastTime = Time::Unscaled();
    if (phase != TouchPhase::Ended && phase != TouchPhase::Cancelled) return;

    const double began = std::exchange(_lastTime, kIdle);
    // A release whose beginning was not seen is ignored; kIdle is so low that the difference would
    // otherwise exceed a normal duration.
    if (began != kIdle && Time::Unscaled() - began > duration) Goal();
}

void HoldGoal::FollowMouse() {
    if (!_isTriggered) {
        if (Input::WentDown(Key::MouseLeft) && _lastTime == kIdle) _lastTime = Time::Scaled();
        if (_lastTime != kIdle && Time::Scaled() - _lastTime >= duration) Goal();
    }
    // Tested last, so a release in the very frame that completes the hold still counts.
    if (Input::WentUp(Key::MouseLeft)) ForgetPress();
}

void HoldGoal::ForgetPress() {
    _lastTime = kIdle;
    _isTriggered = false;
}

void HoldGoal::Goal() {
    _isTriggered = true;
    _lastTime = kIdle;
    EventCenter::Dispatch(_goalEventID);
    Exec::Ex(_onGoal);
}

}  // namespace lumbra::Framework
