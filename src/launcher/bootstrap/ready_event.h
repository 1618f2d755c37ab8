#pragma once

#include <mutex>

#include "framework/vocabulary.h"

namespace lumbra {

/// An event that any thread may subscribe to and leave. It is raised on the main thread, over a snapshot.
class ReadyEvent {
public:
    void operator+=(Callback<void()> handler) {
        const std::scoped_lock lock(_mutex);
        _event += std::move(handler);
    }

    void operator-=(const Callback<void()>& handler) {
        const std::scoped_lock lock(_mutex);
        _event -= handler;
    }

    /// An error of a handler ends the raising and reaches the caller.
    void Raise() const { Snapshot().Raise(); }

private:
    [[nodiscard]] Event<> Snapshot() const {
        const std::scoped_lock lock(_mutex);
        return _event;
    }

    mutable std::mutex _mutex;
    Event<> _event;
};

}  // namespace lumbra
