#pragma once

#include <memory>
#include <type_traits>

#include "base/callback.h"
#include "engine/async/future.h"
#include "engine/async/when.h"

namespace engine {

struct CancelState;

/// Keeps a callback registered with a token for as long as it lives.
class [[nodiscard]] CancelRegistration {
public:
    CancelRegistration() = default;
    CancelRegistration(std::shared_ptr<CancelState> state, base::Callback<void()> callback);
    CancelRegistration(CancelRegistration&&) noexcept = default;
    CancelRegistration& operator=(CancelRegistration other) noexcept;
    ~CancelRegistration();

private:
    std::shared_ptr<CancelState> _state;
    base::Callback<void()> _callback;
};

/// Tells work that it is no longer wanted. The default token is never cancelled.
/// Any thread may test it; the rest is for the main thread.
class CancelToken {
public:
    CancelToken() = default;

    [[nodiscard]] bool IsCancelled() const;
    /// Throws base::CancelledError.
    void ThrowIfCancelled() const;
    /// `callback` runs inside `Cancel`, or at once if that has been called.
    CancelRegistration OnCancel(base::Callback<void()> callback) const;
    /// Ends in the frame after the cancellation.
    Task<> WhenCancelled() const;

private:
    friend class CancelSource;
    explicit CancelToken(std::shared_ptr<CancelState> state) : _state(std::move(state)) {}

    std::shared_ptr<CancelState> _state;
};

/// Copies share their state.
class CancelSource {
public:
    CancelSource();

    [[nodiscard]] CancelToken Token() const { return CancelToken(_state); }
    [[nodiscard]] bool IsCancelled() const { return Token().IsCancelled(); }
    void Cancel() const;

private:
    std::shared_ptr<CancelState> _state;
};

/// `co_await WithCancel(Delay(1), token)`: a cancellation unwinds the wait and throws base::CancelledError.
template <class Awaitable>
Task<> WithCancel(Awaitable awaitable, CancelToken token) {
    token.ThrowIfCancelled();
    if (co_await WhenAny(std::move(awaitable), token.WhenCancelled()) == 1) token.ThrowIfCancelled();
}

/// The same for a task with a result.
template <class T>
    requires(!std::is_void_v<T>)
Task<T> WithCancel(Task<T> task, CancelToken token) {
    const Completion<T> completion;
    co_await WithCancel(CompleteWith(completion, std::move(task)), std::move(token));
    co_return completion.GetFuture().Result();
}

}  // namespace engine
