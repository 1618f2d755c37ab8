#include "framework/events/event_dispatcher.h"

#include <algorithm>

#include "base/scope_guard.h"
#include "framework/guards.h"

namespace lumbra {

EventInfo::EventInfo() = default;
EventInfo::~EventInfo() = default;

bool EventInfo::IsEmpty(const EventCallback& callback) {
    return std::visit([](const auto& held) { return !held; }, callback);
}

void EventInfo::Add(const EventCallback& callback) {
    auto& list = _lists[callback.index()];
    if (!list) list.emplace().reserve(CallbackCapacity);
    if (std::find(list->begin(), list->end(), callback) == list->end()) list->emplace_back(callback);
}

void EventInfo::Blank(const EventCallback& callback) {
    auto& list = _lists[callback.index()];
    if (!list) return;
    const auto slot = std::find(list->begin(), list->end(), callback);
    if (slot != list->end()) slot->reset();
}

template <class... Arguments>
int EventInfo::Walk(List& list, const Arguments&... args) {
    using Kind = base::Callback<void(const Arguments&...)>;
    const bool outermost = _walks++ == 0;
    const base::ScopeGuard leave([this] { --_walks; });

    int count = 0;
    for (size_t position = 0; position < list.size();) {
        // A copy, because the callback may blank its own slot or make the list grow.
        const Kind callback = list[position] ? std::get<Kind>(*list[position]) : Kind();
        if (Exec::Ex(callback, args...)) {
            ++count;
            ++position;
        } else if (outermost) {
            list.erase(list.begin() + static_cast<ptrdiff_t>(position));
        } else {
            ++position;
        }
    }
    return count;
}

int EventInfo::Run() {
    auto& list = _lists.front();
    if (!list) return -1;
    const int count = Walk(*list);
    Clean();
    return count;
}

int EventInfo::Run(const EventArguments& args) {
    auto& list = _lists[args.index() + 1];
    return list ? std::visit([&](const auto& array) { return Walk(*list, array); }, args) : 0;
}

void EventInfo::Clean() {
    if (_walks > 0) return;
    for (auto& list : _lists) {
        if (list) std::erase(*list, std::nullopt);
    }
}

}  // namespace lumbra
