#pragma once

#include "account/ui/sdk_component.h"

namespace lumbra::LumbraSDK {

/// For developers: sends the code and login commands as they are, without views and without checks.
class StartLoginPanel : public SDKComponent {
public:
    /// `passwordInput` takes the verification code.
    Input accountInput, passwordInput;
    Button registerButton, loginButton, getLoginCodeButton, getRegisterCodeButton;

    static void Reflect(base::TypeBuilder<StartLoginPanel>& type);

protected:
    void OnStart() override;

private:
    OptionalText codeToken;
};

}  // namespace lumbra::LumbraSDK
