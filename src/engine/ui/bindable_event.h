#pragma once

#include <string>
#include <vector>

#include "base/event.h"
#include "base/reflection/fwd.h"
#include "base/value.h"
#include "engine/scene/object.h"

namespace engine::ui {

/// A call of a registered method, written in scene data.
struct BoundCall {
    base::Handle<Object> target;
    std::string method;
    /// When present it is passed in place of the event's own arguments.
    base::Value argument;

    static void Reflect(base::TypeBuilder<BoundCall>& type);
};

/// The authored half of a bindable event.
struct BoundCalls {
    std::vector<BoundCall> calls;

    static void Reflect(base::TypeBuilder<BoundCalls>& type);

protected:
    /// A method without parameters gets no arguments. A missing method is reported; a destroyed target is skipped.
    static void Run(std::vector<BoundCall> calls, const std::vector<base::Value>& arguments);
};

/// An event that scene data can subscribe to as well. The authored calls run first, and `Clear` leaves them.
template <class... Args>
class BindableEvent : public BoundCalls, public base::Event<Args...> {
public:
    void Raise(Args... args) const {
        const base::Event<Args...> listeners = *this;  // An authored call may destroy the event's owner.
        if (!calls.empty()) Run(calls, {base::Value(args)...});
        listeners.Raise(args...);
    }

    static void Reflect(base::TypeBuilder<BindableEvent>& type) { type.template Base<BoundCalls>(); }
};

}  // namespace engine::ui
