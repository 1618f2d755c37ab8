#pragma once

#include <coroutine>

#include "base/callback.h"
#include "engine/async/task.h"

namespace engine {

/// Waits for the next frame.
struct [[nodiscard]] NextFrame : std::suspend_always {
    void await_suspend(std::coroutine_handle<> waiter) const;
};

/// Waits until this frame has been drawn.
struct [[nodiscard]] EndOfFrame : std::suspend_always {
    void await_suspend(std::coroutine_handle<> waiter) const;
};

/// Waits for seconds of game time, and at least for the next frame.
struct [[nodiscard]] Delay : std::suspend_always {
    explicit Delay(double seconds) : seconds(seconds) {}
    void await_suspend(std::coroutine_handle<> waiter) const;
    double seconds;
};

/// Like `Delay`, whatever the time scale.
struct [[nodiscard]] DelayUnscaled : std::suspend_always {
    explicit DelayUnscaled(double seconds) : seconds(seconds) {}
    void await_suspend(std::coroutine_handle<> waiter) const;
    double seconds;
};

/// Tests `condition` now and then once a frame.
Task<> WaitUntil(base::Callback<bool()> condition);

}  // namespace engine
