/*
 * Receives the channel SDK's messages as JSON texts and turns them into game events, a quit or
 * mere log lines. OnVexaSdkCallback logs a masked form, parses the text and hands message and
 * envelope to Route, which picks the handler by callback type. OnU8SdkCallback parses nothing and
 * passes its text straight on as an event. Most handlers first compare the code with the success
 * value of their own kind of message, and the results leave through EventCenter or
 * Application::Quit.
 */
#include "channels/android/vexa_callback_listerner.h"

#include "base/crypto/encoding.h"
#include "base/reflection/type_builder.h"
#include "base/text/unicode.h"
#include "channels/android/channel_message.h"
#include "engine/application.h"
#include "engine/loop/console.h"
#include "framework/events/event_center.h"
#include "framework/log/rd.h"
#include "framework/log/zorv_debug.h"
#include "launcher/game.h"
#include "launcher/tables/download_event_definition.h"

namespace lumbra {
namespace {

using engine::Application;
using engine::Console;
using Events = DownloadEventDefinition;

constexpr int kSuccess = VexaCallbackListerner::StatusCode_Success;
// Success differs by kind of message, so the three values must not be mixed. A message without a
// code reads as 0, which matches this one but not the QooApp value.
constexpr int kPermissionSuccess = 0;
constexpr int kQooAppSuccess = 200;

/// The callback types that lead to nothing but a console line, with the name that it begins with.
constexpr std::pair<std::string_view, std::string_view> kConsoleOnly[] = {
    {"sdkType", "OnSdkTypeCallback"},
    {"channelId", "OnChannelIdCallback"},
    {"fingerprint", "OnFingerPrintCallback"},
    {"isLogin", "OnIsLoginCallback"},
    {"getUserInfo", "OnGetUserInfoCallback"},
    {"accountProtect", "OnAccountProtectCallback"},
    {"agreementWithLicence", "OnAgreementWithLicenceCallback"},
    {"agreementWithPrivacy", "OnAgreementWithPrivacyCallback"},
    {"geetestView", "OnGeetestViewCallback"},
    {"isRealNameAuth", "OnIsRealNameAuthCallback"},
};

void Echo(std::string_view handler, const CallbackData& data) { Console::Log(base::Concat(handler, data)); }

/// Unless the game has asked for the logout, the channel has thrown the player out.
void LeaveAccount(std::string_view manualLine, std::string_view forcedLine) {
    ZORVDebug::Log(Game::isManuallyLogout() ? manualLine : forcedLine);
    // Quitting returns before the dispatch, so a forced logout sends no UserLogout event.
    if (!Game::isManuallyLogout()) return Application::Quit();
    EventCenter::Dispatch(Events::UserLogout);
}

void OnPayCallback(const base::Json& envelope) {
    ZORVDebug::Log("[VexaCallback] OnPayCallback - 收到支付回调");
    // The code is not examined here, so the event comes for failed payments too and listeners must
    // judge the envelope themselves. They get it unmasked, as a copy that can outlive this call.
    EventCenter::Dispatch(Events::ListenerPayCallback, ObjectArray{Value(envelope)});
    ZORVDebug::Log("[VexaCallback] 支付回调事件已分发");
}

void OnLoginCallback(int code, const CallbackData& data) {
    ZORVDebug::LogFormat("[VexaCallback] OnLoginCallback - 状态码: {0}", code);
    Echo("OnLoginCallback", data);
    // Text gives nothing for a member that is not a text, so a numeric uid fails the check below
    // just as a missing one does.
    const auto uid = data.Text("uid"), token = data.Text("access_token"), name = data.Text("username");
    if (code != kSuccess || !uid || !token || !name) {
        return ZORVDebug::LogErrorFormat("[VexaCallback] 登录失败 - code: {0}, data: {1}", code, data);
    }
    ZORVDebug::Log("[VexaCallback] Android平台 - 用户名: " + *name);
    ZORVDebug::Log("[VexaCallback] 登录成功 - UID: " + *uid + ", 用户名: " + *name);
    // Listeners take these by position: uid, token, name. The token goes only into the event, not
    // into the log lines above.
    EventCenter::Dispatch(Events::OnDistributePlatformLogin, ObjectArray{*uid, *token, *name});
    ZORVDebug::Log("[VexaCallback] 已分发渠道登录事件");
}

void OnLogoutCallback(int code, const CallbackData& data) {
    ZORVDebug::LogFormat("[VexaCallback] OnLogoutCallback - 状态码: {0}", code);
    Echo("OnLogoutCallback", data);
    // A failed logout leaves the player where they are: no event and no quit.
    if (code != kSuccess)
        return ZORVDebug::LogErrorFormat("[VexaCallback] 登出失败 - code: {0}, data: {1}", code, data);
    ZORVDebug::LogFormat("[VexaCallback] 登出成功 - 手动登出: {0}", Game::isManuallyLogout());
    LeaveAccount("[VexaCallback] 手动登出，分发用户登出事件", "[VexaCallback] 非手动登出，退出游戏");
}

void OnAccountInvalidCallback(int code, const CallbackData& data) {
    ZORVDebug::LogFormat("[VexaCallback] OnAccountInvalidCallback - 状态码: {0}", code);
    Echo("OnAccountInvalidCallback", data);
    // Other codes end here without an error line, unlike in the login and logout handlers.
    if (code != kSuccess) return;
    ZORVDebug::LogWarningFormat("[VexaCallback] 账号异常，触发登出 - data: {0}", data);
    // Dispatched whether or not the game asked for a logout; this path does not quit.
    EventCenter::Dispatch(Events::UserLogout);
}

// Takes no code, as the message itself is the order to quit.
void OnQuitCallback(const CallbackData& data) {
    ZORVDebug::LogFormat("[VexaCallback] OnQuitCallback - 防沉迷/付费等触发退出，data: {0}", data);
    Echo("OnQuitCallback", data);
    Application::Quit();
}

void OnPermissionGranted(int code) {
    ZORVDebug::LogFormat("[VexaCallback] OnPermissionGranted - 状态码: {0}", code);
    // A refusal ends the game at once, so listeners of the event below hear only of a grant.
    if (code != kPermissionSuccess) {
        ZORVDebug::LogWarningFormat("[VexaCallback] 权限授予失败 (code: {0})，退出游戏", code);
        return Application::Quit();
    }
    ZORVDebug::Log("[VexaCallback] 权限授予成功，分发事件");
    EventCenter::Dispatch(Events::OnPermissionGranted);
}

void OnAccountUnregister(int code, const CallbackData& data) {
    ZORVDebug::LogFormat("[VexaCallback] OnAccountUnregister - 状态码: {0}", code);
    Echo("OnAccountUnregister", data);
    if (code != kSuccess)
        return ZORVDebug::LogErrorFormat("[VexaCallback] 账号注销失败 - code: {0}, data: {1}", code, data);
    ZORVDebug::LogFormat("[VexaCallback] 账号注销成功，触发登出 - data: {0}", data);
    // As with an invalid account, the event is sent without asking isManuallyLogout, so the game
    // keeps running.
    EventCenter::Dispatch(Events::UserLogout);
}

/// False when the data names no user.
bool AnnounceQooUser(const CallbackData& data) {
    ZORVDebug::Log("[VexaCallback] Qoo登录成功 (Android平台)");
    // The user sits in Base64 inside the payload's own "data" member. If that is missing, the
    // empty text yields no user, and the result is false.
    const auto decoded = base::TryFromBase64(data.Text("data").value_or(""));
    if (!decoded) return false;
    ZORVDebug::LogFormat("[VexaCallback] Base64解码成功，长度: {0}", base::Utf16Length(*decoded));
    Console::Log("data:***");

    // The decoded text is JSON again, so it is read with the same class. Without a brace in it,
    // both lookups below find nothing.
    const CallbackData user(*decoded, true);
    const auto name = user.Text("name"), uid = user.Text("user_id");
    if (!name || !uid) return false;
    Console::Log("username:" + *name);
    Console::Log("uid:" + *uid);
    ZORVDebug::Log("[VexaCallback] Qoo登录信息 - UID: " + *uid + ", 用户名: " + *name);
    // Same event and order as in OnLoginCallback, so listeners need not tell the two logins apart.
    // The constant "1" fills the token's place, since no token is read from this payload.
    EventCenter::Dispatch(Events::OnDistributePlatformLogin, ObjectArray{*uid, "1", *name});
    ZORVDebug::Log("[VexaCallback] 已分发Qoo渠道登录事件");
    return true;
}

void OnQooLoginCallback(int code, const CallbackData& data) {
    ZORVDebug::LogFormat("[VexaCallback] OnQooLoginCallback - 状态码: {0}", code);
    // The user is looked up only after the code has passed. An error line that shows code 200
    // therefore means that the data named no user.
    if (code != kQooAppSuccess || !AnnounceQooUser(data))
        ZORVDebug::LogErrorFormat("[VexaCallback] Qoo登录失败 - code: {0}", code);
}

void OnQooLogoutCallback(int code) {
    ZORVDebug::LogFormat("[VexaCallback] OnQooLogoutCallback - 状态码: {0}", code);
    if (code != kQooAppSuccess) return ZORVDebug::LogErrorFormat("[VexaCallback] Qoo登出失败 - code: {0}", code);
    ZORVDebug::LogFormat("[VexaCallback] Qoo登出成功 - 手动登出: {0}", Game::isManuallyLogout());
    // Shares the rule of the ordinary logout, with its own log lines: quit when forced, dispatch
    // when asked for.
    LeaveAccount("[VexaCallback] Qoo手动登出，分发用户登出事件", "[VexaCallback] Qoo非手动登出，退出游戏");
}

void OnQooPayCallback(const base::Json& envelope) {
    ZORVDebug::Log("[VexaCallback] OnQooPayCallback - 收到Qoo支付回调");
    // Like OnPayCallback, it passes the whole envelope on without looking at the code, but under
    // an event of its own.
    EventCenter::Dispatch(Events::ListenerQooPayCallback, ObjectArray{Value(envelope)});
    ZORVDebug::Log("[VexaCallback] Qoo支付回调事件已分发");
}

}  // namespace

// Registers the two entry points under text names, by which they can be found at run time. Callers
// by name depend on these texts, so they must survive a renaming of the methods.
void VexaCallbackListerner::Reflect(base::TypeBuilder<VexaCallbackListerner>& type) {
    type.Base<Component>()
        .Method<&VexaCallbackListerner::OnVexaSdkCallback>("OnVexaSdkCallback")
        .Method<&VexaCallbackListerner::OnU8SdkCallback>("OnU8SdkCallback");
}

// Without this, loading another scene would destroy the object, and later callbacks would find no
// receiver.
void VexaCallbackListerner::OnCreate() { engine::Scenes::KeepAcrossLoads(Owner()); }

void VexaCallbackListerner::OnVexaSdkCallback(const std::string& jsonstr) {
    // Made before anything is logged, as the raw text may hold tokens. From the raw text itself
    // the lines below take only its length.
    const std::string masked = ChannelMessage::Masked(jsonstr);
    ZORVDebug::LogFormat("[VexaCallback] OnVexaSdkCallback 收到回调，长度: {0}", base::Utf16Length(jsonstr));
    Console::Log("SdkCallback message jsonstr:" + masked);
    RD::Log("OnVexaSdkCallback message: jsonstr=" + masked);

    const auto envelope = base::TryParseJson(jsonstr);
    const auto message = envelope ? ChannelMessage::Read(*envelope) : std::nullopt;
    // A text that is not JSON, or has a member of the wrong type, is dropped here without an error
    // line. The lines above then show only its length.
    if (!message) return;
    ZORVDebug::Log("[VexaCallback] JSON解析成功");
    ZORVDebug::Log("[VexaCallback] 回调类型: " + message->callbackType);
    ZORVDebug::LogFormat("[VexaCallback] 状态码: {0}", message->code);
    if (message->data) ZORVDebug::LogFormat("[VexaCallback] 数据解析成功，长度: {0}", message->dataLength);
    ZORVDebug::LogFormat("[VexaCallback] 准备分发到处理器 - 类型: {0}, 状态码: {1}", message->callbackType,
                         message->code);
    // The envelope goes along because the two payment handlers forward it whole; the others need
    // only the message.
    Route(*message, *envelope);
}

void VexaCallbackListerner::OnU8SdkCallback(const std::string& jsonstr) {
    ZORVDebug::LogFormat("[VexaCallback] OnU8SdkCallback 收到回调，长度: {0}", base::Utf16Length(jsonstr));
    // The text is not parsed here, so no secret in it could be picked out; both logs get its
    // length alone, while listeners get the full text.
    Console::Log("SdkCallback message jsonstr:" + ChannelMessage::LengthOnly(jsonstr));
    RD::Log(ChannelMessage::LengthOnly(jsonstr));
    ZORVDebug::Log("[VexaCallback] 分发U8SDK回调事件");
    EventCenter::Dispatch(Events::OnU8SDKCallback, ObjectArray{jsonstr});
}

// Types are compared exactly, including case. One that matches neither a handler nor the table
// below is dropped without a line.
void VexaCallbackListerner::Route(const ChannelMessage& message, const base::Json& envelope) {
    const std::string& type = message.callbackType;
    if (type == "init") return OnInitCallback(message.code, message.data);
    if (type == "pay") return OnPayCallback(envelope);
    if (type == "login") return OnLoginCallback(message.code, message.data);
    if (type == "logout") return OnLogoutCallback(message.code, message.data);
    if (type == "AccountInvalid") return OnAccountInvalidCallback(message.code, message.data);
    if (type == "exit") return OnExitCallback(message.data);
    if (type == "quit") return OnQuitCallback(message.data);
    if (type == "permissionGranted") return OnPermissionGranted(message.code);
    if (type == "accountUnregister") return OnAccountUnregister(message.code, message.data);
    if (type == "qoologin") return OnQooLoginCallback(message.code, message.data);
    if (type == "qoologout") return OnQooLogoutCallback(message.code);
    if (type == "qoopay") return OnQooPayCallback(envelope);
    for (const auto& [name, handler] : kConsoleOnly) {
        if (type == name) Echo(handler, message.data);
    }
}

void VexaCallbackListerner::OnInitCallback(int code, const CallbackData& data) {
    ZORVDebug::LogFormat("[VexaCallback] OnInitCallback - 状态码: {0}", code);
    Echo("OnInitCallback1", data);
    // On failure the completion event is not sent, so whatever waits for it goes on waiting unless
    // a later message reports success.
    if (code != kSuccess)
        return ZORVDebug::LogErrorFormat("[VexaCallback] SDK初始化失败 - code: {0}, data: {1}", code, data);
    ZORVDebug::Log("[VexaCallback] SDK初始化成功，分发完成事件");
    EventCenter::Dispatch(Events::OnSDKInitComplete);
}

// Ends the game like OnQuitCallback and does not look at a code either.
void VexaCallbackListerner::OnExitCallback(const CallbackData& data) {
    ZORVDebug::LogFormat("[VexaCallback] OnExitCallback - 退出游戏，data: {0}", data);
    Echo("OnExitCallback,", data);
    Application::Quit();
}

}  // namespace lumbra
