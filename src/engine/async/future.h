#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/async/routine.h"

namespace engine {
namespace detail {

class OutcomeBase {
public:
    /// Writes an error that nobody looked at to the console, unless it is a cancellation.
    ~OutcomeBase();

    [[nodiscard]] bool IsDone() const { return _isDone; }
    [[nodiscard]] bool HasFailed() const { return _error != nullptr; }
    void Finish(std::exception_ptr error = nullptr);
    void WakeWhenDone(std::coroutine_handle<> waiter) { _waiters.emplace_back(waiter); }
    void RequireSuccess();

private:
    bool _isDone = false;
    bool _wasErrorSeen = false;
    std::exception_ptr _error;
    std::vector<Waker> _waiters;
};

template <class T>
struct Outcome : OutcomeBase {
    std::optional<T> value;
};

template <>
struct Outcome<void> : OutcomeBase {};

}  // namespace detail

/// The result of work that runs on its own. Any number of tasks may await it, and stopping them leaves the work
/// running. Copies share the result. Main thread only.
template <class T = void>
class Future {
public:
    /// An empty future, which can only be tested and assigned.
    Future() = default;
    explicit Future(std::shared_ptr<detail::Outcome<T>> outcome) : _outcome(std::move(outcome)) {}

    explicit operator bool() const { return _outcome != nullptr; }
    [[nodiscard]] bool IsDone() const { return _outcome && _outcome->IsDone(); }
    [[nodiscard]] bool HasFailed() const { return _outcome && _outcome->HasFailed(); }

    /// The result of finished work, or its error thrown. A result that cannot be copied is handed out once.
    T Result() const {
        _outcome->RequireSuccess();
        if constexpr (std::is_copy_constructible_v<T>) {
            return *_outcome->value;
        } else if constexpr (!std::is_void_v<T>) {
            return std::move(*_outcome->value);
        }
    }

    bool await_ready() const { return IsDone(); }
    void await_suspend(std::coroutine_handle<> waiter) const { _outcome->WakeWhenDone(waiter); }
    T await_resume() const { return Result(); }

private:
    std::shared_ptr<detail::Outcome<T>> _outcome;
};

/// The source of a future that is finished by hand. The first outcome counts; waiters go on in the next frame, never
/// inside the call. Copies share the future. Main thread only: other threads finish it through `Loop::Post`.
template <class T = void>
class Completion {
public:
    [[nodiscard]] Future<T> GetFuture() const { return Future<T>(_outcome); }
    [[nodiscard]] bool IsDone() const { return _outcome->IsDone(); }

    template <class... Result>
    void SetResult(Result&&... result) const {
        if (IsDone()) return;
        if constexpr (!std::is_void_v<T>) _outcome->value.emplace(std::forward<Result>(result)...);
        _outcome->Finish();
    }

    void SetError(std::exception_ptr error) const { _outcome->Finish(std::move(error)); }

private:
    std::shared_ptr<detail::Outcome<T>> _outcome = std::make_shared<detail::Outcome<T>>();
};

/// Runs `task` and hands its result or its error to `completion`.
template <class T>
Task<> CompleteWith(Completion<T> completion, Task<T> task) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            completion.SetResult();
        } else {
            completion.SetResult(co_await task);
        }
    } catch (...) {
        completion.SetError(std::current_exception());
    }
}

/// Starts a task that belongs to no component. An error that nobody takes from the future goes to the console.
template <class T>
Future<T> Spawn(Task<T> task) {
    const Completion<T> completion;
    StartDetached(CompleteWith(completion, std::move(task)));
    return completion.GetFuture();
}

}  // namespace engine
