#include "account/requests/payment_commands.h"

#include "account/lumbra_sdk_architecture.h"
#include "account/models/account_model.h"
#include "account/requests/network_request_system.h"
#include "account/utility/common_utility.h"
#include "engine/loop/console.h"

namespace lumbra::LumbraSDK::ZorvPayment {
namespace {

OptionalText CurrentToken() { return LumbraSDKArchitecture::Instance().Get<AccountModel>().CurrentToken(); }

std::string MethodFor(PayType payType) {
    if (payType == PayType::WechatPay) return "wxPay";
    if (payType == PayType::AliPay) return "alipay";
    engine::Console::Log("Other Request:");
    return {};
}

}  // namespace

AndroidPayCommand::AndroidPayCommand(PayType payType, bool firstPay, PaymentReq paymentEx)
    : accessToken(CurrentToken()), payType(payType), firstPay(firstPay), paymentEx(std::move(paymentEx)) {}

void AndroidPayCommand::OnExecute(Architecture& architecture) const {
    using Payment = LumbraPaymentModel::Payment;
    auto& model = architecture.Get<LumbraPaymentModel>();
    model.CurrentPaymentStatus.Set(LumbraPaymentModel::PaymentStatus::RequestingOrder);
    model.phoneRequestPayment.Set(
        std::make_shared<Payment>(Payment{payType, paymentEx.out_trade_no, paymentEx.pay_money, firstPay}));
    // A retried order may well get the same answer again, which must still count as news.
    model.phoneRequestStr.SetSilently(std::nullopt);

    architecture.Get<NetworkRequestSystem>().PostRequest(LumbraSDKArchitecture::paymentRequestUrl, MethodFor(payType),
                                                         CommonUtility::DataToJson(paymentEx),
                                                         {{"Authorization", accessToken}});
}

void SteamPayCommand::OnExecute(Architecture& architecture) const {
    architecture.Get<NetworkRequestSystem>().PostRequest(LumbraSDKArchitecture::paymentRequestUrl,
                                                         isInitTxn ? "steamInitTxn" : "steamFinalizeTxn",
                                                         CommonUtility::DataToJson(_request));
}

iOSPayCommand::iOSPayCommand(Order order) : order(std::move(order)), jwt(CurrentToken()) {}

LumbraiOSRetryPayCommand::LumbraiOSRetryPayCommand(OptionalText jsonData, OptionalText transactionid)
    : accessToken(CurrentToken()), transactionid(std::move(transactionid)), jsonData(std::move(jsonData)) {}

}  // namespace lumbra::LumbraSDK::ZorvPayment
