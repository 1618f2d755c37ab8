#pragma once

#include "engine/async/semaphore.h"

namespace engine {

/// A semaphore that never has more than `maxCount` free slots, however often it is released. Routines get them in the
/// order in which they began to wait. Copies share the slots. Main thread only, except for `Release`.
class ClampedSemaphore {
public:
    ClampedSemaphore() : ClampedSemaphore(0, 0) {}
    ClampedSemaphore(int initialCount, int maxCount) : _slots(initialCount), _maxCount(maxCount) {}

    /// The slot comes back when the permit goes, so a routine cannot lose it by being stopped.
    Task<Semaphore::Permit> Acquire() const { return _slots.Acquire(); }
    /// Ends once the caller holds a slot, which it must `Release`.
    Task<> WaitCoroutine() const { return Keep(Acquire()); }
    /// Does nothing when every slot is free. From another thread it takes effect in the next frame.
    void Release() const;

    [[nodiscard]] int AvailableCount() const { return _slots.Available(); }
    [[nodiscard]] int WaitingCount() const { return _slots.Waiting(); }

private:
    static Task<> Keep(Task<Semaphore::Permit> wait);

    Semaphore _slots;
    int _maxCount;
};

}  // namespace engine
