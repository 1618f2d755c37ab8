#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/callback.h"
#include "framework/shared_array.h"

namespace lumbra {

/// Routes a value to the callbacks registered under a router name, each for a number of times. Main thread only.
///
/// The id of a registration that ran out, or was removed by `IgnoreAll`, is given to a later one. A registration made
/// during a dispatch waits for the next.
class NetworkEventDispatcher {
public:
    using DataCallback = base::Callback<void(const base::Value& data)>;
    using ParamsCallback = base::Callback<void(const base::Value& data, const ObjectArray& args)>;

    static constexpr size_t Capacity = 128;

    NetworkEventDispatcher();

    /// Returns the id, or 0 for an empty router or callback. `times` 0 runs once; a negative one never runs out.
    uint32_t Observe(const std::string& router, int times, DataCallback callback);
    uint32_t Observe(const std::string& router, int times, ParamsCallback callback, ObjectArray args);

    /// Sets `id` to 0, unless the router is unknown.
    void Ignore(const std::string& router, uint32_t& id);
    void IgnoreAll(const std::string& router);

    void Dispatch(const std::string& router, const base::Value& data);

private:
    struct NetworkEventInfo {
        DataCallback callback;
        ParamsCallback callbackWithParams;
        ObjectArray args;
        int times = 0;
        uint32_t id = 0;
        /// Has had its last turn, or was removed. Walks under way pass over it.
        bool ended = false;

        void Run(const base::Value& data);
    };
    using List = std::vector<std::shared_ptr<NetworkEventInfo>>;

    uint32_t AddEvent(const std::string& router, NetworkEventInfo info);
    uint32_t TakeId();
    void RecycleEnded(List& list);

    // Routers are never removed, so a list stays where it is during a walk.
    std::unordered_map<std::string, List> _events;
    std::deque<uint32_t> _freeIds;
    uint32_t _keyID = 0;
};

}  // namespace lumbra
