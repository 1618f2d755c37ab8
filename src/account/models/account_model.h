#pragma once

#include "account/architecture/architecture.h"
#include "account/enumerations.h"
#include "account/protocol/answers.h"

namespace lumbra::LumbraSDK {

/// What is known of the player's login. It lasts for the process: a logout does not clear it.
class AccountModel : public ArchitecturePart {
public:
    BindableProperty<std::shared_ptr<AccountTokenData>> tokenData;
    BindableProperty<std::shared_ptr<UserInfo>> userInfo;
    BindableProperty<OptionalText> accessKey;
    BindableProperty<std::shared_ptr<SendCodeData>> SendCode;
    /// The SDK never changes it.
    BindableProperty<LoginStage> loginStage;
    BindableProperty<bool> isBindBUid;
    BindableProperty<bool> checkRealNameFinish;

    /// Throws InvalidOperationError while no token has been received or restored.
    [[nodiscard]] OptionalText CurrentToken() const {
        if (!tokenData.Get()) throw base::InvalidOperationError("Nobody is logged in to the account service.");
        return tokenData.Get()->accessToken;
    }
};

}  // namespace lumbra::LumbraSDK
