#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/android_bridge.h"

namespace lumbra::DouYinSDK {

/// The bridge to DouYin's analytics on Android. An error on that side is a JavaError. Main thread only.
class ZIROdManage {
public:
    using Text = const std::optional<std::string>&;

    [[nodiscard]] static ZIROdManage& Instance();
    /// The Android side's tool object, which is fetched once.
    [[nodiscard]] const engine::JavaObject& ZIROD();

    void InitSDK(Text app_id, Text channel_name);
    /// The tool's answer goes to the console as an error, whatever it says.
    void OnEventRegister(Text name, bool state);
    void OnEventPurchase(Text product_type, Text product_name, Text product_id, int32_t product_num,
                         Text payment_channel, Text currency_symbol, bool is_successful, int32_t amount);
    void OnGameAddiction(Text event_name, Text event_value);

private:
    engine::JavaObject _tool;
};

}  // namespace lumbra::DouYinSDK
