#pragma once

#include "account/ui/sdk_view_base.h"

namespace lumbra::LumbraSDK {

/// The real-name check. When it has passed, the code-login view carries the login on.
class AuthenticationView : public SDKViewBase {
public:
    Input nameInput, idNumInput;
    Button checkButton, authorityButton;
    Label nameErrorTxt, idNumErrorTxt, checkErrorTxt;
    /// Active while `checkButton` can be pressed.
    Handle<engine::SceneObject> checkObj;

    static void Reflect(base::TypeBuilder<AuthenticationView>& type);

protected:
    void Initialization() override;
    void OnResume() override;

private:
    void OnInputEditorEnd();
    void CheckInputState();
    void OnHttpRequestError(const HttpError& error);
};

}  // namespace lumbra::LumbraSDK
