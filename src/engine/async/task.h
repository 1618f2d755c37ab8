#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "base/object.h"

namespace engine {

template <class T = void>
class Task;

namespace detail {

class PromiseBase {
public:
    struct Finish : std::suspend_always {
        std::coroutine_handle<> await_suspend(std::coroutine_handle<>) const noexcept { return next; }
        std::coroutine_handle<> next;
    };

    explicit PromiseBase(const base::Object* owner);
    ~PromiseBase();

    std::suspend_always initial_suspend() const noexcept { return {}; }
    Finish final_suspend() const noexcept { return {{}, caller}; }
    void unhandled_exception() noexcept;
    void RethrowError() const;

    std::coroutine_handle<> caller = std::noop_coroutine();

private:
    std::shared_ptr<const base::Object> _owner;
    std::exception_ptr _error;
};

template <class T>
struct Promise : PromiseBase {
    using PromiseBase::PromiseBase;
    void return_value(T value) { result.emplace(std::move(value)); }
    T Take() {
        RethrowError();
        return std::move(*result);
    }
    std::optional<T> result;
};

template <>
struct Promise<void> : PromiseBase {
    using PromiseBase::PromiseBase;
    void return_void() const {}
    void Take() const { RethrowError(); }
};

}  // namespace detail

/// The one coroutine type, for frame-stepped routines and awaited tasks alike. It runs on the main thread.
///
/// A task does nothing until it is awaited, started as a routine or spawned; its first step runs inside that call.
/// An awaited task is part of its caller: errors reach the caller, and when the caller is stopped it unwinds too.
///
/// Take arguments by value, and never make a capturing lambda a coroutine: both would dangle after the first wait.
/// A member coroutine keeps the memory of its `base::Object` valid, though the object may be destroyed meanwhile.
template <class T>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::Promise<T> {
        promise_type() : detail::Promise<T>(nullptr) {}
        template <class Self, class... Args>
            requires std::is_convertible_v<Self*, const base::Object*>
        explicit promise_type(Self& self, Args&...) : detail::Promise<T>(&self) {}

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };

    /// An empty task, which must not be run.
    Task() = default;
    Task(Task&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
    Task& operator=(Task other) noexcept {
        std::swap(_frame, other._frame);
        return *this;
    }
    ~Task() {
        if (_frame) _frame.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(_frame); }

    bool await_ready() const { return _frame.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) const {
        _frame.promise().caller = caller;
        return _frame;
    }
    T await_resume() const { return _frame.promise().Take(); }

private:
    explicit Task(std::coroutine_handle<promise_type> frame) : _frame(frame) {}

    std::coroutine_handle<promise_type> _frame;
};

/// Makes a task without a result out of anything that can be awaited.
template <class Awaitable>
Task<> AsTask(Awaitable awaitable) {
    static_cast<void>(co_await std::move(awaitable));
}

}  // namespace engine
