#include "launcher/singleton_manager.h"

#include <vector>

#include "framework/reuse/singleton.h"

namespace lumbra::SingletonManager {
namespace {

constexpr size_t kCapacity = 32;

std::vector<IResetable*> resetables;

void OnNewEvent(IResetable* resetable) { resetables.push_back(resetable); }

}  // namespace

void Initialize() {
    resetables.reserve(kCapacity);
    SingletonEvent::newEvent = &OnNewEvent;
}

void Reset() {
    // NOLINTNEXTLINE(modernize-loop-convert): a reset may create a singleton, which makes the list grow.
    for (size_t i = 0; i < resetables.size(); ++i) {
        if (resetables[i]) resetables[i]->Reset();
    }
}

}  // namespace lumbra::SingletonManager
