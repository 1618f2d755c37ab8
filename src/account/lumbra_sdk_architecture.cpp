#include "account/lumbra_sdk_architecture.h"

#include "account/models/account_model.h"
#include "account/models/error_model.h"
#include "account/models/lumbra_payment_model.h"
#include "account/requests/network_request_system.h"

namespace lumbra::LumbraSDK {

LumbraSDKArchitecture& LumbraSDKArchitecture::Instance() {
    static auto* const instance = new LumbraSDKArchitecture;
    return *instance;
}

void LumbraSDKArchitecture::Init() {
    Add(std::make_unique<AccountModel>());
    Add(std::make_unique<ErrorModel>());
    Add(std::make_unique<LumbraPaymentModel>());
    Add(std::make_unique<NetworkRequestSystem>());
    InitializeParts();
}

void LumbraSDKArchitecture::InitialSDKUrl(const std::string& root) {
    sdkRequestUrlV2 = root + "usercenter/v2/";
    sdkRequestUrlV1 = root + "usercenter/v1/user/";
    paymentRequestUrl = root + "payment/v1/thirdPayment/";
    steamPaymentUrl = root + "payment/v1/";
}

std::shared_ptr<UserInfo> LumbraSDKArchitecture::GetUserInfo() { return Instance().Get<AccountModel>().userInfo.Get(); }

engine::Routine LumbraSDKArchitecture::StartOnHost(Task<> task) {
    if (!activebehaviour || !activebehaviour->Owner().IsActiveInScene()) {
        throw base::InvalidOperationError("The account SDK needs a component of an active object in activebehaviour.");
    }
    return activebehaviour->StartRoutine(std::move(task));
}

}  // namespace lumbra::LumbraSDK
