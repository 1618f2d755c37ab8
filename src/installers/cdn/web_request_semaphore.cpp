#include "installers/cdn/web_request_semaphore.h"

#include "engine/loop/loop.h"

namespace lumbra {

engine::Task<> WebRequestSemaphore::Keep(engine::Task<engine::Semaphore::Permit> wait) { (co_await wait).Detach(); }

void WebRequestSemaphore::Release() const {
    if (!engine::Loop::IsMainThread()) return engine::Loop::Post([self = *this] { self.Release(); });
    if (AvailableCount() < _maxCount || WaitingCount() > 0) _slots.Release();
}

}  // namespace lumbra
