/*
 * Observes a fixed set of event ids and turns each event into text, which a test takes and clears
 * in one go.
 */
#include "support/channels/channel_test.h"

#include "base/json.h"
#include "channels/register_types.h"
#include "framework/events/event_center.h"

namespace support {

ChannelTest::ChannelTest() {
    lumbra::RegisterChannelTypes();
    for (const uint32_t id : {10009, 10010, 10012}) {
        lumbra::EventCenter::Observe(id,
                                     base::Callback<void()>([this, id] { _events.push_back(base::Concat(id, "()")); }));
    }
    for (const uint32_t id : {10011, 10013, 10019, 100001}) {
        lumbra::EventCenter::Observe(
            id, base::Callback<void(const lumbra::ObjectArray&)>([this, id](const lumbra::ObjectArray& args) {
                // JSON as the first argument is written as JSON, alone; otherwise the arguments
                // are joined, so "a" and "b" for 10011 give "10011(a, b)".
                const auto* json = args[0].TryGet<base::Json>();
                _events.push_back(base::Concat(id, "(", json ? json->dump() : base::Join(args, ", "), ")"));
            }));
    }
}

std::string ChannelTest::TakeEvents() { return base::Join(std::exchange(_events, {}), " "); }

}  // namespace support
