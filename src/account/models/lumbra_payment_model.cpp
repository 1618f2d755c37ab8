/*
 * Carries a payment from the service's answer to the Android side and starts the countdown that
 * follows. A value set in phoneRequestStr reaches OnPaymentCallback, which reads the pending
 * payment from phoneRequestPayment, so the payment has to be stored before the answer. An order
 * that cannot be read ends in ReportError, which sends an ErrorMsg event.
 */
#include "account/models/lumbra_payment_model.h"

#include "account/events.h"
#include "account/lumbra_sdk_architecture.h"
#include "account/utility/common_utility.h"
#include "engine/async/waits.h"
#include "engine/loop/console.h"

namespace lumbra::LumbraSDK {

void LumbraPaymentModel::Call(const std::string& className, const std::string& apiName,
                              const engine::JavaArguments& args) {
    engine::AndroidBridge::Class(className).Call(apiName, args);
}

void LumbraPaymentModel::OnInit() { phoneRequestStr.Register(Bind<&LumbraPaymentModel::OnPaymentCallback>(this)); }

void LumbraPaymentModel::OnPaymentCallback(const OptionalText& answer) {
    // Stands before the early returns, so the countdown of an earlier order ends even when the new
    // answer is unusable.
    _timer.Stop();
    const auto payment = phoneRequestPayment.Get();
    if (!payment) return;

    std::string order;
    if (payment->payType == PayType::AliPay) {
        if (const auto data = CommonUtility::DataOfAnswer<AlipayResp>(answer.value_or("")))
            order = data->orderStr.value_or("");
        if (order.empty()) return ReportError("支付订单号为空");
    } else if (payment->payType == PayType::WechatPay) {
        // Alipay's order is one ready text, while WeChat's fields go to Android as JSON written
        // anew from the record.
        const auto data = CommonUtility::DataOfAnswer<WechatpayResp>(answer.value_or(""));
        if (!data) return ReportError("支付数据异常");
        order = CommonUtility::DataToJson(*data);
    }

    CurrentPaymentStatus.Set(PaymentStatus::WaitingForPayment);
    Call("com.lumbra.sdkdemo.SdkCenter", "androidPay",
         {static_cast<int32_t>(payment->payType), engine::TextOrNull(payment->trade_no), payment->paymoney,
          payment->isfirstPay, order});
    _timer = LumbraSDKArchitecture::StartOnHost(PaymentTimeoutCoroutine(payment));
}

Task<> LumbraPaymentModel::PaymentTimeoutCoroutine(std::shared_ptr<Payment> payment) {
    // The coroutine holds its own reference to the payment, so comparing pointers after the wait
    // is valid, and two orders with equal contents still differ.
    co_await engine::Delay(PAYMENT_TIMEOUT);
    // The status now is that of a newer order.
    if (payment != phoneRequestPayment.Get()) co_return;

    engine::Console::Warning(
        Format("[LumbraPayment] 支付超时 ({0}秒)，订单号: {1}", PAYMENT_TIMEOUT, payment->trade_no));
    CurrentPaymentStatus.Set(PaymentStatus::Timeout);
    ReportError("支付超时，请稍后重试");
}

void LumbraPaymentModel::ReportError(std::string message) {
    GetArchitecture().events.Send(ErrorMsg{std::move(message)});
}

}  // namespace lumbra::LumbraSDK
