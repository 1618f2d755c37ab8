#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/async/task.h"

namespace engine {

class Strand;

/// The right to continue one suspended coroutine, once. It does nothing if that coroutine was stopped or has moved on,
/// so whoever holds it need not know. Every awaiter is built on it.
class Waker {
public:
    Waker() = default;
    /// Call from `await_suspend`.
    explicit Waker(std::coroutine_handle<> suspended);

    /// Continues the coroutine in the next frame, which follows at once. Any thread.
    void Wake() const;
    /// Continues the coroutine inside this call. Main thread only.
    void ResumeNow() const;
    [[nodiscard]] bool IsWaiting() const;

private:
    std::weak_ptr<Strand> _strand;
    uint64_t _wait = 0;
};

/// A running task, seen from outside. Dropping it leaves the task running. Main thread only.
class Routine {
public:
    Routine() = default;

    [[nodiscard]] bool IsRunning() const;
    /// Unwinds the routine, running the destructors of its locals. One that is in the middle of a step, because it
    /// stops itself or called whoever stops it, goes on to its next wait first.
    void Stop() const;

    /// Awaiting a routine waits for its end, however that comes.
    bool await_ready() const { return !IsRunning(); }
    void await_suspend(std::coroutine_handle<> waiter) const;
    void await_resume() const {}

private:
    friend class RoutineHost;
    friend Routine StartDetached(Task<> task);
    explicit Routine(std::weak_ptr<Strand> strand) : _strand(std::move(strand)) {}

    std::weak_ptr<Strand> _strand;
};

/// Owns routines: they are stopped when it goes. An error that leaves one ends only that one and goes to the console.
class RoutineHost {
public:
    RoutineHost() = default;
    RoutineHost(const RoutineHost&) = delete;
    RoutineHost& operator=(const RoutineHost&) = delete;
    ~RoutineHost() { StopAll(); }

    /// Runs `task` up to its first wait.
    Routine Start(Task<> task);
    void StopAll();

private:
    std::vector<Routine> _routines;
};

/// Starts a routine that nobody owns: it runs to its end, or to the engine's.
Routine StartDetached(Task<> task);

}  // namespace engine
