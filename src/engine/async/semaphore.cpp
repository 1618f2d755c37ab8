/*
 * Hands out a limited number of places to coroutines, in the order of their asking. A waiter
 * queues a weak reference to a ticket that its own frame owns, and a release puts a permit on the
 * first live ticket or, with nobody waiting, raises the free count. Permits release their place
 * when destroyed, which also covers waiters that are stopped or cancelled.
 */
#include "engine/async/semaphore.h"

#include <algorithm>
#include <deque>

namespace engine {

struct Semaphore::State : std::enable_shared_from_this<State> {
    /// Owned by the waiting frame, so a stopped waiter takes its ticket, and any permit on it, along.
    struct Ticket {
        Completion<> called;
        Permit permit;
    };

    // The place goes straight to a waiter without passing through the count. With none free and a
    // stopped waiter ahead of a live one, the first ticket is skipped, the second gets the permit,
    // and the count stays 0.
    void Release() {
        while (!queue.empty()) {
            const auto ticket = queue.front().lock();
            queue.pop_front();
            if (!ticket || ticket->called.IsDone()) continue;
            ticket->permit = Permit(shared_from_this());
            ticket->called.SetResult();
            return;
        }
        ++available;
    }

    int available = 0;
    bool isClosed = false;
    std::deque<std::weak_ptr<Ticket>> queue;
};

Semaphore::Permit& Semaphore::Permit::operator=(Permit other) noexcept {
    // The permit held until now leaves with the parameter, whose destructor releases it.
    _state.swap(other._state);
    return *this;
}

Semaphore::Permit::~Permit() {
    if (_state) _state->Release();
}

Semaphore::Semaphore(int available) : _state(std::make_shared<State>()) { _state->available = available; }

Task<Semaphore::Permit> Semaphore::Acquire(CancelToken token) const { return Wait(*this, std::move(token)); }

Task<Semaphore::Permit> Semaphore::Wait(Semaphore semaphore, CancelToken token) {
    token.ThrowIfCancelled();
    if (semaphore.IsClosed() || semaphore.Available() > 0) co_return semaphore.TryAcquire();

    const auto ticket = std::make_shared<State::Ticket>();
    semaphore._state->queue.push_back(ticket);
    // Cancelling only wakes the waiter; the check after the wait throws. Capturing the completion
    // alone leaves the frame as the ticket's owner.
    const auto registration = token.OnCancel([called = ticket->called] { called.SetResult(); });
    co_await ticket->called.GetFuture();
    // A place granted before the cancellation is on the ticket, and goes to the next waiter as the
    // frame unwinds.
    token.ThrowIfCancelled();
    co_return semaphore.IsClosed() ? Permit() : std::move(ticket->permit);
}

Semaphore::Permit Semaphore::TryAcquire() const {
    if (IsClosed() || Available() <= 0) return {};
    --_state->available;
    return Permit(_state);
}

void Semaphore::Release() const { _state->Release(); }

void Semaphore::Close() const {
    _state->isClosed = true;
    for (const auto& waiting : std::exchange(_state->queue, {})) {
        if (const auto ticket = waiting.lock()) ticket->called.SetResult();
    }
}

int Semaphore::Available() const { return _state->available; }

int Semaphore::Waiting() const {
    return static_cast<int>(std::ranges::count_if(_state->queue, [](const auto& waiting) {
        const auto ticket = waiting.lock();
        return ticket && !ticket->called.IsDone();
    }));
}

bool Semaphore::IsClosed() const { return _state->isClosed; }

}  // namespace engine
