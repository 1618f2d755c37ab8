/*
 * Carries a cancellation from a source to its tokens through one shared CancelState. The flag is
 * atomic, so any thread may test it, while the callback list belongs to the main thread. OnCancel
 * adds a callback for the life of its registration, and Cancel sets the flag and then runs what is
 * registered.
 */
#include "engine/async/cancel.h"

#include <atomic>

#include "base/event.h"
#include "base/exception.h"
#include "engine/loop/console.h"

namespace engine {

struct CancelState {
    std::atomic<bool> isCancelled = false;
    base::Event<> callbacks;
};

namespace {

// The registration lives in the coroutine's frame, so stopping the wait also removes the callback.
Task<> WaitForCancel(CancelToken token) {
    const Completion<> cancelled;
    const auto registration = token.OnCancel([cancelled] { cancelled.SetResult(); });
    co_await cancelled.GetFuture();
}

}  // namespace

CancelRegistration::CancelRegistration(std::shared_ptr<CancelState> state, base::Callback<void()> callback)
    : _state(std::move(state)), _callback(std::move(callback)) {
    _state->callbacks += _callback;
}

// The old registration leaves in `other` and is removed when that is destroyed.
CancelRegistration& CancelRegistration::operator=(CancelRegistration other) noexcept {
    std::swap(_state, other._state);
    std::swap(_callback, other._callback);
    return *this;
}

CancelRegistration::~CancelRegistration() {
    if (_state) _state->callbacks -= _callback;
}

bool CancelToken::IsCancelled() const { return _state && _state->isCancelled; }

void CancelToken::ThrowIfCancelled() const {
    if (IsCancelled()) throw base::CancelledError();
}

CancelRegistration CancelToken::OnCancel(base::Callback<void()> callback) const {
    if (!_state) return {};
    if (!IsCancelled()) return {_state, std::move(callback)};
    callback();
    return {};
}

Task<> CancelToken::WhenCancelled() const { return WaitForCancel(*this); }

CancelSource::CancelSource() : _state(std::make_shared<CancelState>()) {}

void CancelSource::Cancel() const {
    // Keeps the state alive if a callback destroys the last source.
    const auto state = _state;
    // Only the first call gets past here. With the flag already set, a callback added during the
    // loop runs at once in OnCancel.
    if (state->isCancelled.exchange(true)) return;
    for (const auto& callback : state->callbacks.Snapshot()) {
        // An earlier callback may have ended this one's registration.
        if (state->callbacks.Contains(callback)) Guarded(callback);
    }
    state->callbacks.Clear();
}

}  // namespace engine
