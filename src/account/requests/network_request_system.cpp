/*
 * Posts requests to the account service and spreads the answers over the models. PostRequest
 * builds the request and starts Post as a coroutine; after the wait, SetRequest checks the
 * transport, CheckSDKError the HTTP status and the service's own code, and OnRequestBack stores
 * the data by API name. A failure at one of these stages goes through RecordFailure into
 * ErrorModel. The next request overwrites requestApi, so an Exchange carries its own copy of the
 * name.
 */
#include "account/requests/network_request_system.h"

#include <algorithm>

#include "account/lumbra_sdk_architecture.h"
#include "account/models/account_model.h"
#include "account/utility/common_utility.h"
#include "base/text/strings.h"
#include "engine/loop/console.h"
#include "framework/net/body_ceiling.h"

namespace lumbra::LumbraSDK {
namespace {

using engine::Console;
using ApiEnum = NetworkRequestSystem::ApiEnum;

constexpr double kTimeoutSeconds = 30;

BodyCeiling answerCeiling{"An answer of the account service", "ceilings.accountAnswers", 1 << 20};

/// In the order of the enumeration.
constexpr std::string_view kApiNames[] = {
    "sendCode", "login",  "register", "realNameCheck", "token",        "refreshToken",    "alipay",
    "wxPay",    "detail", "bindBuid", "deleteUser",    "steamInitTxn", "steamFinalizeTxn"};

// The position in kApiNames becomes the enumeration value, so "login" at index 1 is the enumerator
// with value 1. A name inserted in the table but not in the enumeration would shift those after
// it.
std::optional<ApiEnum> FindApi(std::string_view name) {
    const auto* found = std::ranges::find(kApiNames, name);
    if (found == std::end(kApiNames)) return std::nullopt;
    return static_cast<ApiEnum>(found - kApiNames);
}

// An absent value leaves the property unchanged and returns false, which CheckSDKError turns into
// a recorded failure.
template <class T>
bool SetIfPresent(BindableProperty<T>& property, const T& value) {
    if (value) property.Set(value);
    return static_cast<bool>(value);
}

}  // namespace

void NetworkRequestSystem::PostRequest(const std::string& url, const std::string& method, const std::string& data,
                                       const Headers& header) {
    if (!base::Contains(url, "://")) throw base::InvalidOperationError("The account service's URL has not been set.");
    // "login/sms" becomes "login"; without a slash, find returns npos and substr keeps the whole
    // method.
    requestApi = method.substr(0, method.find('/'));
    Console::Log("OnSplitApi:" + requestApi);

    auto request = answerCeiling.On(engine::net::WebRequest::Post(url + method, data).SetTimeout(kTimeoutSeconds));
    if (!data.empty()) request.SetHeader("Content-Type", "application/json");
    for (const auto& [name, value] : header) {
        if (value) request.SetHeader(name, *value);
    }
    // The payment pending now travels with the request, so that OnRequestBack can tell whether
    // another has replaced it when the answer comes.
    const auto& payment = GetArchitecture().Get<LumbraPaymentModel>().phoneRequestPayment.Get();
    LumbraSDKArchitecture::StartOnHost(Post({request, requestApi, payment}));
}

std::optional<ApiEnum> NetworkRequestSystem::LastApi() const { return FindApi(requestApi); }

// Takes the exchange by value because the coroutine can outlive the call that starts it, and a
// reference could dangle after the wait.
Task<> NetworkRequestSystem::Post(Exchange exchange) {
    Console::Log("url:" + exchange.request.Url());
    co_await exchange.request;
    SetRequest(exchange);
}

void NetworkRequestSystem::SetRequest(const Exchange& exchange) {
    if (exchange.request.Succeeded()) return CheckSDKError(exchange);
    Console::Log(Format("url result:{0}", exchange.request.Result()));
    RecordFailure(exchange);
}

void NetworkRequestSystem::CheckSDKError(const Exchange& exchange) {
    const auto status = CommonUtility::TryJsonToData<LumbraRequestData>(exchange.request.Text());
    // The HTTP status and the code in the body are checked separately: status 200 with code 500
    // passes here and fails below with the service's reason.
    if (exchange.request.Status() != 200 || !status) return RecordFailure(exchange);
    if (status->code == LumbraRequestData::kSuccess) {
        if (!OnRequestBack(exchange)) RecordFailure(exchange);
        return;
    }

    // Chooses which pair describes the failure. With code 500, errCode 7 and a blank errMsg, the
    // recorded code is 500; with a text in errMsg it is 7.
    const bool isDetailed = !base::IsBlank(status->errMsg.value_or(""));
    OptionalText message = isDetailed ? status->errMsg : status->msg;
    if (FindApi(exchange.apiName) == ApiEnum::register_) message = "该账户已注册过了，请登录";
    RecordFailure(exchange, isDetailed ? status->errCode : status->code, message.value_or(""));
}

bool NetworkRequestSystem::OnRequestBack(const Exchange& exchange) {
    using CommonUtility::DataOfAnswer;
    auto& account = GetArchitecture().Get<AccountModel>();
    auto& payments = GetArchitecture().Get<LumbraPaymentModel>();
    const std::string answer = exchange.request.Text();

    // The value -1 matches no case, so an unknown name ends in default, is logged and counts as
    // handled.
    switch (FindApi(exchange.apiName).value_or(ApiEnum{-1})) {
        case ApiEnum::sendCode: return SetIfPresent(account.SendCode, DataOfAnswer<SendCodeData>(answer));
        case ApiEnum::login:
        case ApiEnum::register_:
        case ApiEnum::refreshToken: return SetIfPresent(account.tokenData, DataOfAnswer<AccountTokenData>(answer));
        case ApiEnum::token: {
            const auto data = DataOfAnswer<AccessKeyData>(answer);
            return data && SetIfPresent(account.accessKey, data->accessKey);
        }
        case ApiEnum::detail: {
            const auto data = DataOfAnswer<UserData>(answer);
            return data && SetIfPresent(account.userInfo, data->userInfo);
        }
        // The answer is passed on unparsed, because its form depends on the wallet and
        // OnPaymentCallback reads it. A stale one is dropped but still returns true, so it is not
        // recorded as a failure.
        case ApiEnum::alipay:
        case ApiEnum::wxPay:
            // The late answer to an earlier order must not reach the wallet under a newer one's number and amount.
            if (exchange.payment == payments.phoneRequestPayment.Get()) payments.phoneRequestStr.Set(answer);
            return true;
        case ApiEnum::realNameCheck: account.checkRealNameFinish.Set(true); return true;
        case ApiEnum::bindBuid: account.isBindBUid.Set(true); return true;
        case ApiEnum::deleteUser: return true;
        default: Console::Log("Other Request:" + exchange.apiName); return true;
    }
}

void NetworkRequestSystem::RecordFailure(const Exchange& exchange, int sdkCode, std::string message) {
    const auto& request = exchange.request;
    const ErrorModel::HttpError error{request.Url(), request.Status(), answerCeiling.ErrorOf(request), sdkCode,
                                      std::move(message)};
    // Sets a new object instead of changing the old one, so a holder of an earlier error keeps its
    // values.
    GetArchitecture().Get<ErrorModel>().httpError.Set(std::make_shared<ErrorModel::HttpError>(error));
}

}  // namespace lumbra::LumbraSDK
