#pragma once

#include "account/architecture/architecture.h"
#include "account/enumerations.h"
#include "account/protocol/record.h"
#include "engine/async/routine.h"
#include "engine/platform/android_bridge.h"

namespace lumbra::LumbraSDK {

/// The one pending wallet payment. It hands the service's order to the Android side, and never learns the outcome:
/// a minute later the status is `Timeout`, paid or not.
class LumbraPaymentModel : public ArchitecturePart {
public:
    enum class PaymentStatus : int32_t { Idle, RequestingOrder, WaitingForPayment, Completed, Failed, Timeout };

    struct Payment {
        const PayType payType;
        const OptionalText trade_no;
        const int paymoney;
        const bool isfirstPay;
    };

    /// In seconds.
    static constexpr float PAYMENT_TIMEOUT = 60;

    /// The service's answer to the order, unparsed.
    BindableProperty<OptionalText> phoneRequestStr;
    BindableProperty<std::shared_ptr<Payment>> phoneRequestPayment;
    /// The SDK never sets it.
    BindableProperty<OptionalText> steamInitTxnRequestStr;
    BindableProperty<PaymentStatus> CurrentPaymentStatus;

    /// Calls a static method of an Android class. Throws JavaError.
    static void Call(const std::string& className, const std::string& apiName, const engine::JavaArguments& args);

protected:
    void OnInit() override;

private:
    void OnPaymentCallback(const OptionalText& answer);
    Task<> PaymentTimeoutCoroutine(std::shared_ptr<Payment> payment);
    void ReportError(std::string message);

    engine::Routine _timer;
};

}  // namespace lumbra::LumbraSDK
