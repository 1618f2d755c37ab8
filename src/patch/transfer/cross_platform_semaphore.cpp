#include "patch/transfer/cross_platform_semaphore.h"

#include <cerrno>
#include <chrono>

#include "base/exception.h"
#include "engine/async/semaphore.h"
#include "framework/log/zorv_debug.h"
#include "patch/transfer/semaphore_impls.h"

namespace lumbra::PatchDownloader {
namespace {

void RequireCounts(int initialCount, int maximumCount) {
    if (maximumCount >= 1 && initialCount >= 0 && initialCount <= maximumCount) return;
    throw base::OutOfRangeError(Format("A semaphore cannot hold {0} of {1} permits.", initialCount, maximumCount));
}

void RequireRoom(int count, int maximumCount) {
    if (count >= maximumCount) throw base::InvalidOperationError("The semaphore already holds all its permits.");
}

[[noreturn]] void ThrowDisposed() { throw base::InvalidOperationError("The semaphore has been disposed."); }

timespec SteadyTimeIn(int milliseconds) {
    using namespace std::chrono;
    const nanoseconds time = steady_clock::now().time_since_epoch() + std::chrono::milliseconds(milliseconds);
    return {duration_cast<seconds>(time).count(), (time % 1s).count()};
}

/// Wakes the one routine that waits on it, from any thread. A ring that finds nobody counts for the next wait.
class Bell {
public:
    void Ring() {
        const std::lock_guard lock(_mutex);
        _hasRung = true;
        std::exchange(_waiter, {}).Wake();
    }

    auto Wait() {
        struct Awaiter : std::suspend_always {
            void await_suspend(std::coroutine_handle<> waiter) const {
                const std::lock_guard lock(bell._mutex);
                bell._waiter = engine::Waker(waiter);
                if (bell._hasRung) std::exchange(bell._waiter, {}).Wake();
            }
            void await_resume() const {
                const std::lock_guard lock(bell._mutex);
                bell._hasRung = false;
            }
            Bell& bell;
        };
        return Awaiter{{}, *this};
    }

private:
    std::mutex _mutex;
    engine::Waker _waiter;
    bool _hasRung = false;
};

}  // namespace

void ISemaphoreImpl::WaitOne() {
    if (!WaitOne(-1)) ThrowDisposed();
}

SemaphoreSlimImpl::SemaphoreSlimImpl(int initialCount, int maximumCount)
    : _count(initialCount), _maximumCount(maximumCount) {
    RequireCounts(initialCount, maximumCount);
}

bool SemaphoreSlimImpl::WaitOne(int millisecondsTimeout) {
    std::unique_lock lock(_mutex);
    const auto isOver = [this] { return _isDisposed || _count > 0; };
    if (millisecondsTimeout < 0) _changed.wait(lock, isOver);
    if (millisecondsTimeout > 0) _changed.wait_for(lock, std::chrono::milliseconds(millisecondsTimeout), isOver);
    if (_isDisposed || _count == 0) return false;
    --_count;
    return true;
}

void SemaphoreSlimImpl::Release() {
    const std::lock_guard lock(_mutex);
    if (_isDisposed) return;
    RequireRoom(_count, _maximumCount);
    ++_count;
    _changed.notify_one();
}

void SemaphoreSlimImpl::Dispose() {
    const std::lock_guard lock(_mutex);
    _isDisposed = true;
    _changed.notify_all();
}

WindowsSemaphoreImpl::WindowsSemaphoreImpl(int initialCount, int maximumCount) : _maximumCount(maximumCount) {
    RequireCounts(initialCount, maximumCount);
    sem_init(&_semaphore, 0, initialCount);
}

WindowsSemaphoreImpl::~WindowsSemaphoreImpl() { sem_destroy(&_semaphore); }

bool WindowsSemaphoreImpl::WaitOne(int millisecondsTimeout) {
    const timespec end = SteadyTimeIn(millisecondsTimeout);
    while (millisecondsTimeout < 0 ? sem_wait(&_semaphore) : sem_clockwait(&_semaphore, CLOCK_MONOTONIC, &end)) {
        if (errno != EINTR) return false;
    }
    if (!_isDisposed) return true;
    // Each waiter that learns of the end wakes the next.
    sem_post(&_semaphore);
    return false;
}

void WindowsSemaphoreImpl::Release() {
    const std::lock_guard lock(_releasing);
    if (_isDisposed) return;
    int count = 0;
    sem_getvalue(&_semaphore, &count);
    RequireRoom(count, _maximumCount);
    sem_post(&_semaphore);
}

void WindowsSemaphoreImpl::Dispose() {
    if (!_isDisposed.exchange(true)) sem_post(&_semaphore);
}

/// Routines line up at the turnstile, and only the first asks the counter. So none holds a permit while it still waits,
/// and one that is stopped has nothing to give back.
struct CrossPlatformSemaphore::State {
    void Release() {
        impl->Release();
        released.Ring();
    }

    std::unique_ptr<ISemaphoreImpl> impl;
    engine::Semaphore turnstile{1};
    Bell released;
};

CrossPlatformSemaphore::Permit& CrossPlatformSemaphore::Permit::operator=(Permit other) noexcept {
    _state.swap(other._state);
    return *this;
}

CrossPlatformSemaphore::Permit::~Permit() {
    try {
        if (_state) _state->Release();
    } catch (const base::InvalidOperationError& error) {
        ZORVDebug::LogWarning(base::Concat("⚠️ 释放semaphore时出现异常: ", error.what()));
    }
}

CrossPlatformSemaphore::CrossPlatformSemaphore(int initialCount, int maximumCount)
    : _state(std::make_shared<State>(CreatePlatformSpecificImpl(initialCount, maximumCount))) {}

std::unique_ptr<ISemaphoreImpl> CrossPlatformSemaphore::CreatePlatformSpecificImpl(int initialCount, int maximumCount) {
    return std::make_unique<SemaphoreSlimImpl>(initialCount, maximumCount);
}

Task<CrossPlatformSemaphore::Permit> CrossPlatformSemaphore::Acquire(engine::CancelToken token) const {
    return Wait(_state, std::move(token));
}

Task<CrossPlatformSemaphore::Permit> CrossPlatformSemaphore::Wait(std::shared_ptr<State> state,
                                                                  engine::CancelToken token) {
    const auto turn = co_await state->turnstile.Acquire(token);
    const auto wakeOnCancel = token.OnCancel([state] { state->released.Ring(); });
    while (!state->turnstile.IsClosed()) {
        if (state->impl->WaitOne(0)) co_return Permit(state);
        co_await state->released.Wait();
        token.ThrowIfCancelled();
    }
    co_return Permit();
}

Task<> CrossPlatformSemaphore::WaitAsync() const { return Keep(Acquire()); }

Task<> CrossPlatformSemaphore::Keep(Task<Permit> wait) {
    Permit permit = co_await wait;
    if (!permit) ThrowDisposed();
    permit._state.reset();
}

void CrossPlatformSemaphore::WaitOne() const { _state->impl->WaitOne(); }

bool CrossPlatformSemaphore::WaitOne(int millisecondsTimeout) const {
    return _state->impl->WaitOne(millisecondsTimeout);
}

void CrossPlatformSemaphore::Release() const { _state->Release(); }

void CrossPlatformSemaphore::Dispose() const {
    if (_state->turnstile.IsClosed()) return;
    _state->impl->Dispose();
    _state->turnstile.Close();
    _state->released.Ring();
}

}  // namespace lumbra::PatchDownloader
