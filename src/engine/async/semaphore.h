#pragma once

#include <memory>

#include "engine/async/cancel.h"
#include "engine/async/task.h"

namespace engine {

/// A counting semaphore whose waiters queue first in, first out, and hold no thread.
/// Copies share their state, so workers may outlive whoever made it. Main thread only.
class Semaphore {
    struct State;

public:
    /// Gives its place back when it goes.
    class [[nodiscard]] Permit {
    public:
        Permit() = default;
        Permit(Permit&&) noexcept = default;
        Permit& operator=(Permit other) noexcept;
        ~Permit();

        /// False when the wait ended because the semaphore was closed.
        explicit operator bool() const { return _state != nullptr; }
        /// Leaves it to the caller to call `Release`.
        void Detach() { _state.reset(); }

    private:
        friend class Semaphore;
        explicit Permit(std::shared_ptr<State> state) : _state(std::move(state)) {}

        std::shared_ptr<State> _state;
    };

    explicit Semaphore(int available);

    /// Does not wait when a place is free. A waiter that is stopped, or cancelled with base::CancelledError, leaves the
    /// queue and passes on a place that it had already been granted.
    Task<Permit> Acquire(CancelToken token = {}) const;
    /// An empty permit when no place is free.
    Permit TryAcquire() const;
    void Release() const;
    /// Ends every wait, now and later, with an empty permit.
    void Close() const;

    [[nodiscard]] int Available() const;
    /// Those in the queue, who have not been granted a place yet.
    [[nodiscard]] int Waiting() const;
    [[nodiscard]] bool IsClosed() const;

private:
    static Task<Permit> Wait(Semaphore semaphore, CancelToken token);

    std::shared_ptr<State> _state;
};

}  // namespace engine
