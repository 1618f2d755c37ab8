/*
 * Starts the login from a saved token, or from the code login view if none is still valid, and
 * destroys the panel's object once a success event arrives on the global bus.
 */
#include "account/ui/lumbra_sdk_panel.h"

#include "account/events.h"
#include "account/models/account_model.h"
#include "account/saved_keys.h"
#include "base/time/date_time.h"
#include "engine/loop/console.h"

namespace lumbra::LumbraSDK {

void LumbraSDKPanel::OnCreate() {
    LumbraSDKArchitecture::activebehaviour = this;
    const auto close = [this](const LumbraLoginSuccessEvent&) {
        engine::Console::Log("LoginSuccess");
        engine::Destroy(&Owner());
    };
    EventBus::Global().Register<LumbraLoginSuccessEvent>(close).RemoveWith(*this);
}

void LumbraSDKPanel::CheckAccessTokenTime() {
    Architecture& architecture = LumbraSDKArchitecture::Instance();
    const auto saved = ReadSavedToken(Constant::AccountToken, Constant::AccountExpireTime);
    // The comparison is strict: a token saved with time 1000 is accepted at second 999 and refused
    // at 1000.
    if (saved && base::DateTime::UtcNow().UnixSeconds() < saved->time) {
        architecture.Get<AccountModel>().tokenData.Set(
            std::make_shared<AccountTokenData>(AccountTokenData{saved->token, saved->time}));
    } else {
        architecture.SendCommand(ChangeViewCommand(LoginType::CodeLoginPopupView));
    }
}

}  // namespace lumbra::LumbraSDK
