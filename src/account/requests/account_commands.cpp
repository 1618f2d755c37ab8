/*
 * Turns account actions into posts to the service. Where a record needs a sign, it is prepared
 * when the command is made; OnExecute then writes it as JSON and gives it to NetworkRequestSystem
 * with a URL and a method. The commands do not wait for the answer, which arrives later through
 * AccountModel or, on failure, ErrorModel.
 */
#include "account/requests/account_commands.h"

#include "account/lumbra_sdk_architecture.h"
#include "account/models/account_model.h"
#include "account/requests/network_request_system.h"
#include "account/utility/common_utility.h"
#include "account/utility/device_util.h"

namespace lumbra::LumbraSDK {
namespace {

using CommonUtility::DataToJson;
using Sdk = LumbraSDKArchitecture;

bool Registers(LumbraPayloadOp op) {
    return op == LumbraPayloadOp::passwordRegister || op == LumbraPayloadOp::codeRegister;
}
bool UsesCode(LumbraPayloadOp op) { return op == LumbraPayloadOp::codeRegister || op == LumbraPayloadOp::codeLogin; }

// The third argument is a code or a password depending on the operation, and the fields that do
// not apply are left empty. codeLogin gives op 2 with the code and its token; passwordRegister
// gives op 1 with the password.
AccountReq MakeAccountReq(LumbraPayloadOp payloadOp, const OptionalText& account, const OptionalText& passwordOrCode,
                          const OptionalText& code_token) {
    const int op = Registers(payloadOp) ? 1 : 2;
    if (UsesCode(payloadOp)) return {op, account, passwordOrCode, code_token, ""};
    return {op, account, "", "", passwordOrCode};
}

// Reads the token on sending, so one renewed after the command was made is used. Without a token,
// PostRequest leaves the Authorization header out and still posts.
void PostWithToken(Architecture& architecture, const std::string& url, const std::string& method,
                   const std::string& data = {}) {
    const OptionalText token = architecture.Get<AccountModel>().CurrentToken();
    architecture.Get<NetworkRequestSystem>().PostRequest(url, method, data, {{"Authorization", token}});
}

}  // namespace

// SendCode carries no time or sign, so its record can wait until sending.
void LumbraGetCodeCommand::OnExecute(Architecture& architecture) const {
    const std::string body = DataToJson(SendCode{account, static_cast<int32_t>(op)});
    architecture.Get<NetworkRequestSystem>().PostRequest(Sdk::sdkRequestUrlV2, "sendCode", body);
}

// codeRegister gives "register/sms" and passwordRegister "register". PostRequest cuts the method
// at the slash, so both answers are handled as "register".
LumbraRegisterOrLoginCommand::LumbraRegisterOrLoginCommand(LumbraPayloadOp payloadOp, const OptionalText& account,
                                                           const OptionalText& passwordOrCode,
                                                           const OptionalText& code_token)
    : requestApi(base::Concat(Registers(payloadOp) ? "register" : "login", UsesCode(payloadOp) ? "/sms" : "")),
      registerEx(MakeAccountReq(payloadOp, account, passwordOrCode, code_token)) {}

// registerEx was signed in the constructor, so its time is that of construction, not of sending.
void LumbraRegisterOrLoginCommand::OnExecute(Architecture& architecture) const {
    architecture.Get<NetworkRequestSystem>().PostRequest(Sdk::sdkRequestUrlV2, requestApi, DataToJson(registerEx),
                                                         {{"deviceId", DeviceUtil::getInstance().GetDeviceUid()}});
}

void LumbraGetTokenCommand::OnExecute(Architecture& architecture) const {
    PostWithToken(architecture, Sdk::sdkRequestUrlV1, "token");
}

void LumbraGetUserDetailCommand::OnExecute(Architecture& architecture) const {
    // "user/" belongs to the URL and not to the method, because PostRequest takes the API name
    // from the part of the method before a slash, and "user" is not in its table.
    PostWithToken(architecture, Sdk::sdkRequestUrlV2 + "user/", "detail");
}

void LumbraCheckRealNameCommand::OnExecute(Architecture& architecture) const {
    // The service's path really has "user/" twice.
    PostWithToken(architecture, Sdk::sdkRequestUrlV1 + "user/", "realNameCheck", DataToJson(requestParmars));
}

// A successful answer sets no property; OnRequestBack just accepts it.
void LumbraDeleateUserCommand::OnExecute(Architecture& architecture) const {
    PostWithToken(architecture, Sdk::sdkRequestUrlV2, "deleteUser", DataToJson(requestParmars));
}

void LumbraBindBUidCommand::OnExecute(Architecture& architecture) const {
    PostWithToken(architecture, Sdk::sdkRequestUrlV2, "bindBuid", DataToJson(requestParmars));
}

}  // namespace lumbra::LumbraSDK
