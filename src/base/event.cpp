#include "base/event.h"

#include <algorithm>
#include <iterator>

namespace base {

std::vector<CallbackBase> EventBase::Handlers() const {
    std::vector<CallbackBase> alive;
    AddAliveTo(alive);
    return alive;
}

bool EventBase::Contains(const CallbackBase& handler) const {
    return handler.IsAlive() && std::ranges::find(_handlers, handler) != _handlers.end();
}

void EventBase::Add(CallbackBase handler) {
    // Sweeping only when the list would grow keeps a subscription cheap however many there are.
    if (_handlers.size() == _handlers.capacity()) {
        std::erase_if(_handlers, [](const CallbackBase& other) { return !other.IsAlive(); });
    }
    if (handler) _handlers.push_back(std::move(handler));
}

void EventBase::Remove(const CallbackBase& handler) {
    const auto last = std::find(_handlers.rbegin(), _handlers.rend(), handler);
    if (last != _handlers.rend()) _handlers.erase(std::next(last).base());
}

}  // namespace base
