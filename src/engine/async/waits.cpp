/*
 * Parks waiting coroutines as wakers until the loop calls the scheduler functions. Waits for a
 * frame or a time lie in tables sorted by due time, those for the end of the frame in a plain
 * list. Wakers are taken out before any is resumed, because the resumed code may register new
 * waits.
 */
#include "engine/async/waits.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/async/scheduler.h"
#include "engine/async/strand.h"
#include "engine/loop/time.h"

namespace engine {
namespace {

/// Lets 0.1f, which is a little more than 0.1, end after 0.1 s.
constexpr double kTolerance = 1e-6;

struct Wait {
    Waker waker;
    int64_t frame = Time::FrameCount();
};

/// The waits on one clock, by their due time.
class Timers {
public:
    void Add(double due, std::coroutine_handle<> waiter) { _waits.emplace(due - kTolerance, Wait{Waker(waiter)}); }

    /// Leaves alone the waits that began in this frame.
    void TakeDue(double now, std::vector<Waker>& due) {
        for (auto it = _waits.begin(); it != _waits.end() && it->first <= now;) {
            // A wait for the next frame is due from the start, so this check alone holds it back.
            // The search goes on past it, as older waits may follow.
            if (it->second.frame == Time::FrameCount()) {
                ++it;
            } else {
                due.push_back(std::move(it->second.waker));
                it = _waits.erase(it);
            }
        }
    }

private:
    std::multimap<double, Wait> _waits;
};

Timers frames;
Timers scaled;
Timers unscaled;
std::vector<Waker> endOfFrame;

/// Turns a negative or undefined length into none.
double Length(double seconds) { return std::max(0.0, seconds); }

}  // namespace

// All share one due time, and a multimap keeps equal keys in the order of insertion, so they
// resume in the order they began.
void NextFrame::await_suspend(std::coroutine_handle<> waiter) const { frames.Add(0, waiter); }

void EndOfFrame::await_suspend(std::coroutine_handle<> waiter) const { endOfFrame.emplace_back(waiter); }

void Delay::await_suspend(std::coroutine_handle<> waiter) const {
    scaled.Add(Time::Scaled() + Length(seconds), waiter);
}

void DelayUnscaled::await_suspend(std::coroutine_handle<> waiter) const {
    unscaled.Add(Time::Unscaled() + Length(seconds), waiter);
}

Task<> WaitUntil(base::Callback<bool()> condition) {
    while (!condition()) co_await NextFrame();
}

void scheduler::ResumeDue() {
    std::vector<Waker> due;
    frames.TakeDue(0, due);
    scaled.TakeDue(Time::Scaled(), due);
    unscaled.TakeDue(Time::Unscaled(), due);
    // A coroutine stopped by an earlier one in this list is passed over by its waker.
    for (const Waker& waker : due) waker.ResumeNow();
}

void scheduler::ResumeEndOfFrame() {
    // Waits begun by the resumed code go into the emptied list, for the next call.
    for (const Waker& waker : std::exchange(endOfFrame, {})) waker.ResumeNow();
}

void scheduler::Stop() {
    Strand::StopAll();
    // Cleared after the strands, so that waits begun by destructors during the unwinding go as
    // well.
    frames = scaled = unscaled = {};
    endOfFrame.clear();
}

}  // namespace engine
