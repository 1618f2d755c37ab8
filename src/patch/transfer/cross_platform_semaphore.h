#pragma once

#include <memory>

#include "engine/async/cancel.h"
#include "framework/vocabulary.h"

namespace lumbra::PatchDownloader {

/// A counter of permits that threads block on. Any thread.
class ISemaphoreImpl {
public:
    virtual ~ISemaphoreImpl() = default;

    /// Throws InvalidOperationError when the semaphore is disposed, before the wait or during it.
    virtual void WaitOne();
    /// False when the time passes, or the semaphore is disposed, first. A negative time-out is none.
    virtual bool WaitOne(int millisecondsTimeout) = 0;
    /// Throws InvalidOperationError above the maximum. Does nothing once disposed.
    virtual void Release() = 0;
    virtual void Dispose() = 0;
};

/// Bounds how many files are fetched at once. Routines wait first in, first out, and hold no thread.
///
/// Copies share the semaphore, so workers may outlive whoever made it. Routines wait, and `Dispose` is called, on the
/// main thread; the rest is for any thread.
class CrossPlatformSemaphore {
    struct State;

public:
    /// Releases its place when it goes.
    class [[nodiscard]] Permit {
    public:
        Permit() = default;
        Permit(Permit&&) noexcept = default;
        Permit& operator=(Permit other) noexcept;
        ~Permit();

        /// False when the wait ended because the semaphore was disposed.
        explicit operator bool() const { return _state != nullptr; }

    private:
        friend class CrossPlatformSemaphore;
        explicit Permit(std::shared_ptr<State> state) : _state(std::move(state)) {}

        std::shared_ptr<State> _state;
    };

    /// Throws OutOfRangeError unless 0 <= initialCount <= maximumCount and maximumCount >= 1.
    CrossPlatformSemaphore(int initialCount, int maximumCount);

    [[nodiscard]] static std::unique_ptr<ISemaphoreImpl> CreatePlatformSpecificImpl(int initialCount, int maximumCount);

    /// The way for a routine to wait: it cannot lose the permit by being stopped. A cancellation throws CancelledError.
    Task<Permit> Acquire(engine::CancelToken token = {}) const;

    /// These leave it to the caller to call `Release`, and throw InvalidOperationError once the semaphore is disposed.
    Task<> WaitAsync() const;
    Task<> WaitCoroutine() const { return WaitAsync(); }
    void WaitOne() const;
    [[nodiscard]] bool WaitOne(int millisecondsTimeout) const;

    /// Throws InvalidOperationError above the maximum. Does nothing once disposed.
    void Release() const;
    /// Ends every wait, now and later.
    void Dispose() const;

private:
    static Task<Permit> Wait(std::shared_ptr<State> state, engine::CancelToken token);
    static Task<> Keep(Task<Permit> wait);

    std::shared_ptr<State> _state;
};

}  // namespace lumbra::PatchDownloader
