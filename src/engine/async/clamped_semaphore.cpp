/*
 * Hands out and takes back slots, dropping a release that would exceed the maximum while nobody
 * waits.
 */
#include "engine/async/clamped_semaphore.h"

#include "engine/loop/loop.h"

namespace engine {

// Detaching keeps the slot taken after the permit is gone.
Task<> ClampedSemaphore::Keep(Task<Semaphore::Permit> wait) { (co_await wait).Detach(); }

void ClampedSemaphore::Release() const {
    if (!Loop::IsMainThread()) return Loop::Post([self = *this] { self.Release(); });
    if (AvailableCount() < _maxCount || WaitingCount() > 0) _slots.Release();
}

}  // namespace engine
