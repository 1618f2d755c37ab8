#pragma once

#include <coroutine>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "engine/async/routine.h"

namespace engine {

/// A started task together with the chain of tasks it awaits: what a `Routine` and a `Waker` refer to.
/// It owns the frames, and never frees one that is running.
class Strand : public std::enable_shared_from_this<Strand> {
public:
    static std::shared_ptr<Strand> Create(Task<> task);
    /// The strand whose step is running.
    static Strand& Current();
    static void StopAll();

    /// Notes where the strand goes on, and numbers that wait.
    uint64_t Suspend(std::coroutine_handle<> at);
    [[nodiscard]] bool IsWaiting(uint64_t wait) const { return _next && _wait == wait && !_isOver; }
    [[nodiscard]] bool IsOver() const { return _isOver; }

    void Resume();
    void Stop();
    void WakeAtEnd(Waker waker) { _watchers.push_back(std::move(waker)); }

private:
    void End();

    Task<> _task;
    std::coroutine_handle<> _next;
    uint64_t _wait = 0;
    bool _isInStep = false;
    bool _isOver = false;
    std::vector<Waker> _watchers;
    std::list<std::shared_ptr<Strand>>::iterator _place;
};

}  // namespace engine
