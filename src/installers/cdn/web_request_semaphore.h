#pragma once

#include "engine/async/semaphore.h"

namespace lumbra {

/// Slots for transfers, which routines get in the order in which they began to wait. Copies share the slots.
/// Main thread only, except for `Release`.
class WebRequestSemaphore {
public:
    WebRequestSemaphore(int initialCount, int maxCount) : _slots(initialCount), _maxCount(maxCount) {}

    /// The slot comes back when the permit goes, so a routine cannot lose it by being stopped.
    engine::Task<engine::Semaphore::Permit> Acquire() const { return _slots.Acquire(); }
    /// Ends once the caller holds a slot, which it must `Release`.
    engine::Task<> WaitCoroutine() const { return Keep(Acquire()); }
    /// Does nothing when every slot is free. From another thread it takes effect in the next frame.
    void Release() const;

    [[nodiscard]] int AvailableCount() const { return _slots.Available(); }
    [[nodiscard]] int WaitingCount() const { return _slots.Waiting(); }

private:
    static engine::Task<> Keep(engine::Task<engine::Semaphore::Permit> wait);

    engine::Semaphore _slots;
    int _maxCount;
};

}  // namespace lumbra
