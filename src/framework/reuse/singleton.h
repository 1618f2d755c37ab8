#pragma once

#include "base/callback.h"
#include "framework/guards.h"

namespace lumbra {

/// Something whose state can be put back to the beginning.
class IResetable {
public:
    virtual ~IResetable() = default;
    virtual void Reset() = 0;
};

struct SingletonEvent {
    /// Told of each singleton right after it is made, before its first user gets it.
    static inline base::Callback<void(IResetable*)> newEvent;
};

/// The one `T`, an `IResetable`, made on first use and kept for the rest of the process. Takes no lock.
template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!_instance) {
            // Stored first: the hook may well ask for it.
            _instance = new T;
            Exec::Ex(SingletonEvent::newEvent, _instance);
        }
        return *_instance;
    }

private:
    static inline T* _instance = nullptr;
};

}  // namespace lumbra
