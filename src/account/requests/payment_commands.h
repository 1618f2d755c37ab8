#pragma once

#include "account/architecture/architecture.h"
#include "account/enumerations.h"
#include "account/protocol/requests.h"

// All but the Steam command take the account token when they are made, and throw InvalidOperationError without one.

namespace lumbra::LumbraSDK::ZorvPayment {

/// Asks the service for a wallet order, which `LumbraPaymentModel` carries on. It supersedes the pending payment.
class AndroidPayCommand : public Command {
public:
    AndroidPayCommand(PayType payType, bool firstPay, PaymentReq paymentEx);

private:
    void OnExecute(Architecture& architecture) const override;

    OptionalText accessToken;
    PayType payType;
    bool firstPay;
    PaymentReq paymentEx;
};

/// Begins or ends a Steam transaction. Only a failure leaves a trace, in `ErrorModel`.
class SteamPayCommand : public Command {
public:
    explicit SteamPayCommand(SteamInitTxnReq steamInitTxn) : isInitTxn(true), _request(std::move(steamInitTxn)) {}
    explicit SteamPayCommand(SteamFinalizeTxnloadReq steamFinalizeTxnload)
        : isInitTxn(false), _request(std::move(steamFinalizeTxnload)) {}

private:
    void OnExecute(Architecture& architecture) const override;

    bool isInitTxn;
    SteamReq _request;
};

/// Does nothing in this build.
class iOSPayCommand : public Command {
public:
    struct Order {
        OptionalText productId, trade_no, extension_info, order_sign;
        int game_money = 0, paymoney = 0;
        OptionalText notifyUrl;
        bool firstPay = false;
    };

    explicit iOSPayCommand(Order order);

    const Order order;
    const OptionalText jwt;

private:
    void OnExecute(Architecture&) const override {}
};

/// Does nothing in this build.
class LumbraiOSRetryPayCommand : public Command {
public:
    LumbraiOSRetryPayCommand(OptionalText jsonData, OptionalText transactionid);

    const OptionalText accessToken, transactionid, jsonData;

private:
    void OnExecute(Architecture&) const override {}
};

}  // namespace lumbra::LumbraSDK::ZorvPayment
