#pragma once

#include <string>

#include "account/architecture/architecture.h"
#include "account/enumerations.h"
#include "account/protocol/requests.h"

// Each of these builds and signs its record when it is made, and posts it when it is sent. All but the first two need
// an account token. The comments name what a successful answer sets in `AccountModel`.

namespace lumbra::LumbraSDK {

/// Sets `SendCode`.
class LumbraGetCodeCommand : public Command {
public:
    LumbraGetCodeCommand(SendCodeOp op, OptionalText account) : account(std::move(account)), op(op) {}

private:
    void OnExecute(Architecture& architecture) const override;

    OptionalText account;
    SendCodeOp op;
};

/// Sets `tokenData`.
class LumbraRegisterOrLoginCommand : public Command {
public:
    LumbraRegisterOrLoginCommand(LumbraPayloadOp payloadOp, const OptionalText& account,
                                 const OptionalText& passwordOrCode, const OptionalText& code_token);

private:
    void OnExecute(Architecture& architecture) const override;

    std::string requestApi;
    AccountReq registerEx;
};

/// Sets `accessKey`.
class LumbraGetTokenCommand : public Command {
    void OnExecute(Architecture& architecture) const override;
};

/// Sets `userInfo`.
class LumbraGetUserDetailCommand : public Command {
    void OnExecute(Architecture& architecture) const override;
};

/// Sets `checkRealNameFinish`.
class LumbraCheckRealNameCommand : public Command {
public:
    LumbraCheckRealNameCommand(const OptionalText& name, const OptionalText& idNum) : requestParmars(name, idNum) {}

private:
    void OnExecute(Architecture& architecture) const override;

    RealNameCheckReq requestParmars;
};

class LumbraDeleateUserCommand : public Command {
    void OnExecute(Architecture& architecture) const override;

    DeleateAccountReq requestParmars;
};

/// Sets `isBindBUid`.
class LumbraBindBUidCommand : public Command {
public:
    LumbraBindBUidCommand(int op, const OptionalText& openId) : requestParmars(op, openId) {}

private:
    void OnExecute(Architecture& architecture) const override;

    BindBuidReq requestParmars;
};

}  // namespace lumbra::LumbraSDK
