#pragma once

#include <cstddef>
#include <vector>

#include "base/callback.h"

namespace base {

/// The handler list of an event, whatever its signature.
class EventBase {
public:
    /// The handlers whose target is still there, in the order of their subscription.
    [[nodiscard]] std::vector<CallbackBase> Handlers() const;
    [[nodiscard]] size_t Count() const { return Handlers().size(); }
    [[nodiscard]] bool IsEmpty() const { return Count() == 0; }
    [[nodiscard]] bool Contains(const CallbackBase& handler) const;
    void Clear() { _handlers.clear(); }

protected:
    void Add(CallbackBase handler);
    void Remove(const CallbackBase& handler);

    /// The living handlers, each copied once, as the callback type that the event holds, after those in `alive`.
    template <class Handler>
    void AddAliveTo(std::vector<Handler>& alive) const {
        alive.reserve(alive.size() + _handlers.size());
        for (const CallbackBase& handler : _handlers) {
            if (handler.IsAlive()) static_cast<CallbackBase&>(alive.emplace_back()) = handler;
        }
    }

private:
    std::vector<CallbackBase> _handlers;
};

/// A list of callbacks that is raised as a snapshot, so a handler may subscribe, leave, or destroy the event's owner.
/// A subscription ends by itself when its target is destroyed. It takes no lock.
template <class... Args>
class Event : public EventBase {
public:
    using Handler = Callback<void(Args...)>;

    /// A handler added twice runs twice.
    void operator+=(Handler handler) { Add(std::move(handler)); }
    /// Removes the last subscription that equals `handler`.
    void operator-=(const Handler& handler) { Remove(handler); }

    /// An error of a handler ends the raising and reaches the caller.
    void Raise(Args... args) const {
        for (const CallbackBase& handler : Handlers()) Handler::Invoke(handler, args...);
    }

    /// For a caller that guards each call by itself.
    [[nodiscard]] std::vector<Handler> Snapshot() const {
        std::vector<Handler> alive;
        AddAliveTo(alive);
        return alive;
    }
    /// The same into a list that the caller keeps, so that a snapshot taken again and again need not allocate.
    void SnapshotInto(std::vector<Handler>& alive) const {
        alive.clear();
        AddAliveTo(alive);
    }
};

}  // namespace base
