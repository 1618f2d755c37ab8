#include "framework/events/general_event_dispatcher.h"

#include <algorithm>

#include "framework/guards.h"

namespace lumbra {
namespace {

template <class T>
bool Contains(const std::vector<T>& list, const T& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

template <class T>
void AddOnce(std::vector<T>& list, const T& item) {
    if (!Contains(list, item)) list.push_back(item);
}

template <class T, class... Arguments>
void Walk(std::vector<T>& callbacks, const Arguments&... args) {
    for (const T& callback : std::vector(callbacks)) {
        if (Contains(callbacks, callback) && !Exec::Ex(callback, args...)) std::erase(callbacks, callback);
    }
}

}  // namespace

GeneralEventDispatcher::GeneralEventInfo::GeneralEventInfo() {
    callbacks.reserve(CallbackCapacity);
    callbackWithParams.reserve(CallbackCapacity);
}

GeneralEventDispatcher::GeneralEventDispatcher() { _events.reserve(Capacity); }

void GeneralEventDispatcher::Observe(uint32_t key, const base::Callback<void()>& callback) {
    if (callback) AddOnce(_events[key].callbacks, callback);
}

void GeneralEventDispatcher::Observe(uint32_t key, const base::Callback<void(const ObjectArray&)>& callback) {
    if (callback) AddOnce(_events[key].callbackWithParams, callback);
}

void GeneralEventDispatcher::Ignore(uint32_t key, const base::Callback<void()>& callback) {
    if (_events.contains(key)) std::erase(_events[key].callbacks, callback);
}

void GeneralEventDispatcher::Ignore(uint32_t key, const base::Callback<void(const ObjectArray&)>& callback) {
    if (_events.contains(key)) std::erase(_events[key].callbackWithParams, callback);
}

void GeneralEventDispatcher::Dispatch(uint32_t key, const ObjectArray& args) {
    if (!_events.contains(key)) return;
    GeneralEventInfo& info = _events[key];
    Walk(info.callbacks);
    Walk(info.callbackWithParams, args);
}

}  // namespace lumbra
