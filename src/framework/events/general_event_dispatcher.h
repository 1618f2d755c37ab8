#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/callback.h"
#include "framework/shared_array.h"

namespace lumbra {

/// Callbacks by unsigned key, for the game's own use. Unlike the event center it runs the parameterless callbacks
/// first, and a callback added during a walk waits for the next dispatch. Main thread only.
class GeneralEventDispatcher {
public:
    static constexpr size_t Capacity = 128;
    static constexpr size_t CallbackCapacity = 8;

    GeneralEventDispatcher();

    void Observe(uint32_t key, const base::Callback<void()>& callback);
    void Observe(uint32_t key, const base::Callback<void(const ObjectArray&)>& callback);
    void Ignore(uint32_t key, const base::Callback<void()>& callback);
    void Ignore(uint32_t key, const base::Callback<void(const ObjectArray&)>& callback);
    void Dispatch(uint32_t key, const ObjectArray& args = {});

private:
    struct GeneralEventInfo {
        GeneralEventInfo();

        std::vector<base::Callback<void()>> callbacks;
        std::vector<base::Callback<void(const ObjectArray&)>> callbackWithParams;
    };

    // Keys are never removed, so a record stays where it is during a walk.
    std::unordered_map<uint32_t, GeneralEventInfo> _events;
};

}  // namespace lumbra
