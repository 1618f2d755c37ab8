/*
 * Reports game events to one Java tool object, which every report reaches through ZIROD(). InitSDK
 * and OnEventRegister log the text that the tool returns, while the purchase and addiction reports
 * read no answer.
 */
#include "channels/android/zirod_manage.h"

#include "engine/loop/console.h"

namespace lumbra::DouYinSDK {

using engine::TextOrNull;

ZIROdManage& ZIROdManage::Instance() {
    // Never destroyed: at the process's end there may be no virtual machine to give the tool back to.
    static auto* const instance = new ZIROdManage;
    return *instance;
}

const engine::JavaObject& ZIROdManage::ZIROD() {
    // Fetched on first use, not in the constructor. If the fetch throws, _tool stays empty and the
    // next report tries again.
    if (!_tool)
        _tool = engine::AndroidBridge::Class("com.example.zirod.ZIRODTool").Call<engine::JavaObject>("GetInstance");
    return _tool;
}

void ZIROdManage::InitSDK(Text app_id, Text channel_name) {
    const engine::JavaObject context = engine::AndroidBridge::CurrentContext();
    engine::Console::Log(ZIROD().Call<std::string>("InitSDK", {context, TextOrNull(app_id), TextOrNull(channel_name)}));
}

void ZIROdManage::OnEventRegister(Text name, bool state) {
    engine::Console::Error(ZIROD().Call<std::string>("OnEventRegister", {TextOrNull(name), state}));
}

// Failed purchases can be reported as well, since is_successful travels with the rest. The list
// must keep this order, as Java receives the arguments by position.
void ZIROdManage::OnEventPurchase(Text product_type, Text product_name, Text product_id, int32_t product_num,
                                  Text payment_channel, Text currency_symbol, bool is_successful, int32_t amount) {
    ZIROD().Call("OnEventPurchase",
                 {TextOrNull(product_type), TextOrNull(product_name), TextOrNull(product_id), product_num,
                  TextOrNull(payment_channel), TextOrNull(currency_symbol), is_successful, amount});
}

void ZIROdManage::OnGameAddiction(Text event_name, Text event_value) {
    ZIROD().Call("OnGameAddiction", {TextOrNull(event_name), TextOrNull(event_value)});
}

}  // namespace lumbra::DouYinSDK
