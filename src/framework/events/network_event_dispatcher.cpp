#include "framework/events/network_event_dispatcher.h"

#include <algorithm>

#include "base/scope_guard.h"
#include "framework/guards.h"

namespace lumbra {

void NetworkEventDispatcher::NetworkEventInfo::Run(const base::Value& data) {
    // Counted first, so that neither a nested dispatch nor an error gives the record another turn.
    if (times > 0) --times;
    ended = times == 0;
    if (!Exec::Ex(callback, data)) Exec::Ex(callbackWithParams, data, args);
}

NetworkEventDispatcher::NetworkEventDispatcher() { _events.reserve(Capacity); }

uint32_t NetworkEventDispatcher::Observe(const std::string& router, int times, DataCallback callback) {
    if (!callback || router.empty()) return 0;
    return AddEvent(router, {.callback = std::move(callback), .times = times});
}

uint32_t NetworkEventDispatcher::Observe(const std::string& router, int times, ParamsCallback callback,
                                         ObjectArray args) {
    if (!callback || router.empty()) return 0;
    return AddEvent(router, {.callbackWithParams = std::move(callback), .args = std::move(args), .times = times});
}

void NetworkEventDispatcher::Ignore(const std::string& router, uint32_t& id) {
    if (!_events.contains(router)) return;
    List& list = _events[router];
    const auto found = std::find_if(list.begin(), list.end(), [id](const auto& info) { return info->id == id; });
    if (found != list.end()) {
        (*found)->ended = true;
        list.erase(found);
    }
    id = 0;
}

void NetworkEventDispatcher::IgnoreAll(const std::string& router) {
    if (!_events.contains(router)) return;
    List& list = _events[router];
    for (const auto& info : list) info->ended = true;
    RecycleEnded(list);
}

void NetworkEventDispatcher::Dispatch(const std::string& router, const base::Value& data) {
    if (!_events.contains(router)) return;
    List& list = _events[router];
    const base::ScopeGuard expire([&] { RecycleEnded(list); });
    for (const auto& info : List(list)) {
        if (!info->ended) info->Run(data);
    }
}

uint32_t NetworkEventDispatcher::AddEvent(const std::string& router, NetworkEventInfo info) {
    info.id = TakeId();
    return _events[router].emplace_back(std::make_shared<NetworkEventInfo>(std::move(info)))->id;
}

uint32_t NetworkEventDispatcher::TakeId() {
    if (_freeIds.empty()) return ++_keyID;
    const uint32_t id = _freeIds.front();
    _freeIds.pop_front();
    return id;
}

void NetworkEventDispatcher::RecycleEnded(List& list) {
    for (const auto& info : list) {
        if (info->ended) _freeIds.push_back(info->id);
    }
    std::erase_if(list, [](const auto& info) { return info->ended; });
}

}  // namespace lumbra
