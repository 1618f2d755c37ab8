#include "framework/events/event_center.h"

namespace lumbra {

template <class Key>
EventDispatcher<Key>& EventCenterSide<Key>::Dispatcher() {
    // Never destroyed: objects that end with the process may still unsubscribe.
    static auto& dispatcher = *new EventDispatcher<Key>;
    return dispatcher;
}

template <class Key>
void EventCenterSide<Key>::Observe(const Key& key, const EventCallback& callback) {
    Dispatcher().Observe(key, callback);
}

template <class Key>
void EventCenterSide<Key>::Ignore(const Key& key, const EventCallback& callback) {
    Dispatcher().Ignore(key, callback);
}

template <class Key>
void EventCenterSide<Key>::Ignore(const Key& key) {
    Dispatcher().Ignore(key);
}

template <class Key>
int EventCenterSide<Key>::Dispatch(const Key& key) {
    return Dispatcher().Dispatch(key);
}

template <class Key>
int EventCenterSide<Key>::Dispatch(const Key& key, const EventArguments& args) {
    return Dispatcher().Dispatch(key, args);
}

template <class Key>
int EventCenterSide<Key>::StrictDispatch(const Key& key, const EventArguments& args) {
    return Dispatcher().DispatchWithArgs(key, args);
}

template class EventCenterSide<std::string>;
template class EventCenterSide<uint32_t>;

void EventCenter::IgnoreStrings() { Strings::Dispatcher().IgnoreAll(); }

void EventCenter::IgnoreUints() { Uints::Dispatcher().IgnoreAll(); }

void EventCenter::Reset() {
    IgnoreStrings();
    IgnoreUints();
}

}  // namespace lumbra
