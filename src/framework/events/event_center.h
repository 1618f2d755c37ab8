#pragma once

#include <cstdint>
#include <string>

#include "framework/events/event_dispatcher.h"

namespace lumbra {

/// The operations of the event center for one type of key; `EventDispatcher` has their rules.
template <class Key>
class EventCenterSide {
public:
    static void Observe(const Key& key, const EventCallback& callback);
    static void Ignore(const Key& key, const EventCallback& callback);
    static void Ignore(const Key& key);

    static int Dispatch(const Key& key);
    /// Runs the callbacks that take this kind of arguments, then the parameterless ones.
    static int Dispatch(const Key& key, const EventArguments& args);
    /// Runs only the callbacks that take this kind of arguments.
    static int StrictDispatch(const Key& key, const EventArguments& args);

protected:
    static EventDispatcher<Key>& Dispatcher();
};

extern template class EventCenterSide<std::string>;
extern template class EventCenterSide<uint32_t>;

/// The process-wide place to publish and subscribe, by unsigned id or, quite apart from that, by text. Registrations
/// outlive scenes. Main thread only.
///
///     EventCenter::Observe(id, Bind<&Panel::OnProgress>(this));  // void OnProgress(const IntArray& args)
///     EventCenter::Dispatch(id, IntArray{done, total});
class EventCenter : EventCenterSide<std::string>, EventCenterSide<uint32_t> {
    using Strings = EventCenterSide<std::string>;
    using Uints = EventCenterSide<uint32_t>;

public:
    using Strings::Dispatch, Strings::Ignore, Strings::Observe, Strings::StrictDispatch;
    using Uints::Dispatch, Uints::Ignore, Uints::Observe, Uints::StrictDispatch;

    static void IgnoreStrings();
    static void IgnoreUints();
    static void Reset();
};

}  // namespace lumbra
