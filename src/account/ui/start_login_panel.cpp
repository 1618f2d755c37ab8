/*
 * Connects the developer's inputs and buttons to the account commands and writes errors to the
 * console, keeping the token of the last code that was sent for the submit that follows.
 */
#include "account/ui/start_login_panel.h"

#include "account/models/account_model.h"
#include "account/requests/account_commands.h"
#include "engine/loop/console.h"

namespace lumbra::LumbraSDK {

void StartLoginPanel::OnStart() {
    accountInput->SetText(SdkSettings::developerAccount.Get());
    LumbraSDKArchitecture::activebehaviour = this;

    LogErrorMessages();
    Watch(GetArchitecture().Get<ErrorModel>().httpError, [this](const HttpError& error) {
        if (!error) return;
        ReportUnregistered(*error);
        engine::Console::Error(error->ToString());
    });
    Watch(GetArchitecture().Get<AccountModel>().SendCode, [this](const std::shared_ptr<SendCodeData>& data) {
        // Register and login codes share this field, so the latest answer counts. An empty answer
        // leaves the former token in place.
        if (data) codeToken = data->codeToken;
    });

    const auto submit = [this](LumbraPayloadOp op) {
        // Inputs and token are read at the click, not here. Only op is copied, since the outer
        // parameter is gone by then.
        return Bind(this, [this, op] {
            SendCommand(LumbraRegisterOrLoginCommand(op, accountInput->GetText(), passwordInput->GetText(), codeToken));
        });
    };
    const auto askForCode = [this](SendCodeOp op) {
        return Bind(this, [this, op] { SendCommand(LumbraGetCodeCommand(op, accountInput->GetText())); });
    };
    registerButton->onClick += submit(LumbraPayloadOp::codeRegister);
    loginButton->onClick += submit(LumbraPayloadOp::codeLogin);
    getRegisterCodeButton->onClick += askForCode(SendCodeOp::Register);
    getLoginCodeButton->onClick += askForCode(SendCodeOp::Login);
}

}  // namespace lumbra::LumbraSDK
