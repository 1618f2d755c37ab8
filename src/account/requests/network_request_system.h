#pragma once

#include <map>
#include <optional>
#include <string>

#include "account/models/error_model.h"
#include "account/models/lumbra_payment_model.h"
#include "engine/net/web_request.h"

namespace lumbra::LumbraSDK {

/// Sends the requests of the account and payment service, side by side and each once. An answer goes into the model
/// that its request's API name stands for; a failure goes into `ErrorModel`.
class NetworkRequestSystem : public ArchitecturePart {
public:
    enum class ApiEnum : int32_t {
        sendCode,
        login,
        register_,
        realNameCheck,
        token,
        refreshToken,
        alipay,
        wxPay,
        detail,
        bindBuid,
        deleteUser,
        steamInitTxn,
        steamFinalizeTxn
    };

    /// An entry without a value is not sent.
    using Headers = std::map<std::string, OptionalText>;

    /// Posts `data`, JSON or nothing, to `url` + `method`. The API name is `method` up to its first slash.
    /// Throws, and sends nothing, without a service URL or a routine host.
    void PostRequest(const std::string& url, const std::string& method, const std::string& data,
                     const Headers& header = {});

    /// The API name of the request that was started last.
    [[nodiscard]] const std::string& GetRequestApi() const { return requestApi; }
    /// Absent when that name is none of the enumeration's.
    [[nodiscard]] std::optional<ApiEnum> LastApi() const;

protected:
    void OnInit() override { requestApi.clear(); }

private:
    /// One request in flight, with all that its answer is handled by.
    struct Exchange {
        engine::net::WebRequest request;
        std::string apiName;
        /// The payment that was pending when it started.
        std::shared_ptr<LumbraPaymentModel::Payment> payment;
    };

    Task<> Post(Exchange exchange);
    void SetRequest(const Exchange& exchange);
    void CheckSDKError(const Exchange& exchange);
    /// False when the answer lacks what it should bring.
    [[nodiscard]] bool OnRequestBack(const Exchange& exchange);
    void RecordFailure(const Exchange& exchange, int sdkCode = 0, std::string message = {});

    std::string requestApi;
};

}  // namespace lumbra::LumbraSDK
