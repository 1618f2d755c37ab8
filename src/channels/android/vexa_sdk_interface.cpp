/*
 * Passes the game's requests on to the Java class named by ClassName. Requests without a result go
 * through JNI::Call, so a return from them says only that the request was handed over. The device
 * id is read back directly, and init stays on this side and just raises an event.
 */
#include "channels/android/vexa_sdk_interface.h"

#include "channels/android/jni_call.h"
#include "framework/events/event_center.h"
#include "launcher/tables/download_event_definition.h"

namespace lumbra {
namespace {

using engine::TextOrNull;

// Turns each text into a Java argument, with null for an absent one. The order given here is the
// order in which Java receives them.
void CallWithTexts(const std::string& apiName, const auto&... texts) {
    JNI::Call(VexaSdkInterface::ClassName, apiName, {TextOrNull(texts)...});
}

}  // namespace

engine::Setting<std::string> VexaSdkInterface::MerchantID{"channel.merchantId", ""};
engine::Setting<std::string> VexaSdkInterface::AppID{"channel.appId", ""};
engine::Setting<std::string> VexaSdkInterface::AppKey{"channel.appKey", ""};
engine::Setting<std::string> VexaSdkInterface::ServerID{"channel.serverId", ""};

void VexaSdkInterface::Call(const std::string& apiName) { JNI::Call(ClassName, apiName); }

void VexaSdkInterface::init() { EventCenter::Dispatch(DownloadEventDefinition::OnSDKInitComplete); }

// The one request here that returns a value, so it bypasses JNI::Call and waits for the text.
std::string VexaSdkInterface::AndroidGetDeviceId() {
    return engine::AndroidBridge::Class(ClassName).Call<std::string>("getDeviceId");
}

void VexaSdkInterface::androidPay(int64_t uid, Text username, Text role, Text serverId, int32_t total_fee,
                                  int32_t game_money, Text out_trade_no, Text subject, Text body, Text extension_info,
                                  Text notify_url, Text order_sign, bool isfirst) {
    // Counted from zero in the list below: uid is 0, order_sign 11 and isfirst 12. An argument
    // added or removed before order_sign must change this number too.
    constexpr size_t kOrderSignIndex = 11;
    JNI::Call(ClassName, "pay",
              {uid, TextOrNull(username), TextOrNull(role), TextOrNull(serverId), total_fee, game_money,
               TextOrNull(out_trade_no), TextOrNull(subject), TextOrNull(body), TextOrNull(extension_info),
               TextOrNull(notify_url), TextOrNull(order_sign), isfirst},
              kOrderSignIndex);
}

void VexaSdkInterface::notifyZone(Text server_id, Text server_name, Text role_id, Text role_name) {
    CallWithTexts("notifyZone", server_id, server_name, role_id, role_name);
}

// Takes the name first but sends the id first. Both are texts, so the compiler would not notice a
// swap.
void VexaSdkInterface::createRole(Text role_name, Text role_id) { CallWithTexts("createRole", role_id, role_name); }

void VexaSdkInterface::AccountUnregister(Text accountInfo) { CallWithTexts("accountUnregister", accountInfo); }

void VexaSdkInterface::openAIHelp(Text roleId, Text roleName, Text cpSever, Text customeData, Text helpUrl) {
    CallWithTexts("aiHelpRegister", roleId, roleName, cpSever, customeData, helpUrl);
}

}  // namespace lumbra
