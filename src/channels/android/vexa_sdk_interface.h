#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/settings.h"

namespace lumbra {

/// The bridge to the publisher's channel SDK on Android. What that has to say comes back as messages to
/// `VexaCallbackListerner`. An absent text is passed as null, and an error on the Android side is a JavaError.
/// Main thread only.
class VexaSdkInterface {
public:
    using Text = const std::optional<std::string>&;

    static constexpr const char* ClassName = "com.vexa.engineasdemo.VexaSdkCenter";

    /// The game's account at the channel.
    static engine::Setting<std::string> MerchantID;
    static engine::Setting<std::string> AppID;
    static engine::Setting<std::string> AppKey;
    static engine::Setting<std::string> ServerID;
    static constexpr const char* ServerName = "oskavi区";
    static constexpr const char* SandboxKey = "";

    /// Raises `OnSDKInitComplete`. The channel SDK starts by itself, and its "init" message raises that once more.
    static void init();
    [[nodiscard]] static std::string GetDeviceID() { return AndroidGetDeviceId(); }
    [[nodiscard]] static std::string AndroidGetDeviceId();

    static void androidPay(int64_t uid, Text username, Text role, Text serverId, int32_t total_fee, int32_t game_money,
                           Text out_trade_no, Text subject, Text body, Text extension_info, Text notify_url,
                           Text order_sign, bool isfirst);
    static void notifyZone(Text server_id, Text server_name, Text role_id, Text role_name);
    static void createRole(Text role_name, Text role_id);
    static void AccountUnregister(Text accountInfo);
    static void openAIHelp(Text roleId, Text roleName, Text cpSever, Text customeData, Text helpUrl);

    static void androidFingerprint() { Call("getFingerprint"); }
    static void androidCheckLogin() { Call("checkLogin"); }
    static void androidExit() { Call("exit"); }
    static void login() { Call("login"); }
    static void logout() { Call("logout"); }
    static void stopHeartbeat() { Call("stop"); }
    static void startHeartbeat() { Call("start"); }
    static void getSdkType() { Call("getSdkType"); }
    static void getChannelId() { Call("getChannelId"); }
    static void isRealNameAuth() { Call("isRealNameAuth"); }
    static void getUserInfo(Text /*accesskey*/) { Call("getUserInfo"); }
    static void accountProtect() { Call("accountProtect"); }
    static void showAgreementWithLicence() { Call("showAgreementWithLicence"); }
    static void showAgreementWithPrivacy() { Call("showAgreementWithPrivacy"); }
    static void showGeetestView() { Call("showGeetestView"); }

    // These do nothing in this build.
    static void iOSPay(Text /*product_id*/, Text /*out_trade_no*/, Text /*money*/, Text /*subject*/,
                       Text /*game_money*/, Text /*body*/, Text /*extension_info*/, Text /*order_sign*/,
                       Text /*notify_url*/) {}
    static void iOSSdkVersion() {}
    static void OpenCommunityForum() {}
    static void showToast(Text /*content*/) {}

private:
    static void Call(const std::string& apiName);
};

}  // namespace lumbra
