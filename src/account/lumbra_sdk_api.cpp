#include "account/lumbra_sdk_api.h"

#include "account/lumbra_sdk_architecture.h"
#include "account/requests/account_commands.h"
#include "account/requests/payment_commands.h"
#include "account/saved_keys.h"
#include "engine/assets/resources.h"
#include "engine/loop/console.h"
#include "engine/scene/instantiate.h"

namespace lumbra::LumbraSDK {
namespace {

using namespace ZorvPayment;

constexpr std::string_view kPanelTemplate = "LumbraSDKPanel";

LumbraSDKApi::LoginCallback loginCallback;

void Send(const Command& command) { LumbraSDKArchitecture::Instance().SendCommand(command); }

}  // namespace

void LumbraSDKApi::Init(const std::string& sdkUrlRoot) {
    LumbraSDKArchitecture::InitialSDKUrl(sdkUrlRoot);
    Send(LumbraInitCommand());
}

void LumbraSDKApi::UpdateSdkUrl(const std::string& sdkUrlRoot) { LumbraSDKArchitecture::InitialSDKUrl(sdkUrlRoot); }

void LumbraSDKApi::Login(const Handle<engine::Transform>& parent, LoginCallback callback) {
    loginCallback = std::move(callback);
    const auto panel = engine::Instantiate(engine::Resources::Load<engine::SceneObject>(kPanelTemplate), parent);
    if (!panel) throw base::InvalidOperationError(Format("The resources have no template \"{0}\".", kPanelTemplate));
    EventBus::Global().Register<LumbraLoginSuccessEvent>(&LoginSuccess).RemoveWith(*panel);
}

void LumbraSDKApi::LoginSuccess(const LumbraLoginSuccessEvent& event) {
    engine::Console::Log("LoginSuccessAndInvoke");
    loginCallback(event.userInfo, event.key);
}

void LumbraSDKApi::Logout() { DeleteSavedLogin(); }

void LumbraSDKApi::DeleateUser() { Send(LumbraDeleateUserCommand()); }

void LumbraSDKApi::androidPay(PayType payType, Text productName, Text productId, Text trade_no, Text extension_info,
                              Text order_sign, int game_money, int paymoney, bool firstPay, bool sandBox,
                              Text notifyUrl) {
    Send(AndroidPayCommand(payType, firstPay,
                           PaymentReq(productName, productId, trade_no, extension_info, order_sign, sandBox, game_money,
                                      paymoney, notifyUrl)));
}

void LumbraSDKApi::iOSPay(Text productId, Text trade_no, Text extension_info, Text order_sign, int game_money,
                          int paymoney, Text notifyUrl, bool firstPay) {
    Send(iOSPayCommand({productId, trade_no, extension_info, order_sign, game_money, paymoney, notifyUrl, firstPay}));
}

void LumbraSDKApi::RetryiOSPay(Text jsonData, Text transaction) {
    Send(LumbraiOSRetryPayCommand(jsonData, transaction));
}

void LumbraSDKApi::SteamInitTxn(Text trade_no, Text steam_id, Text is_sand_box, Text language, Text subject,
                                Text productId, int game_money, int paymoney, Text extension_info) {
    Send(SteamPayCommand(SteamInitTxnReq(trade_no, steam_id, is_sand_box, language, subject, productId, game_money,
                                         paymoney, extension_info)));
}

void LumbraSDKApi::SteamFinalizeTxn(Text trade_no, Text steam_id, Text is_sand_box) {
    Send(SteamPayCommand(SteamFinalizeTxnloadReq(trade_no, steam_id, is_sand_box)));
}

}  // namespace lumbra::LumbraSDK
