#pragma once

#include "account/ui/sdk_view_base.h"
#include "engine/ui/controls/toggle.h"

namespace lumbra::LumbraSDK {

/// Logs in, or registers, with a verification code.
///
/// Shown or not, it also drives every login to its end: an account token leads to the user's details, those lead to the
/// access key, and that to the logged-in view or the real-name check.
class CodeLoginPopupView : public SDKViewBase {
public:
    Button returnBtn, cancelBtn, loginBtn, getCodeBtn, privatePolicyBtn;
    Label accountErrorText, codeErrorText, httpErrorText, codeLimiterText;
    Input accountInput, codeInput;
    Handle<engine::ui::Toggle> agreeToggle;
    /// Covers `codeLimiterText`, and so is inactive during the countdown.
    Handle<engine::SceneObject> codeLimiterObj;
    /// Active while `loginBtn` can be pressed.
    Handle<engine::SceneObject> canLoginObj;

    static void Reflect(base::TypeBuilder<CodeLoginPopupView>& type);

protected:
    void Initialization() override;
    void OnResume() override;

private:
    void CheckLoginBtnState();
    /// Takes up a code that was sent earlier and is still valid.
    void CheckCodeTokenTime();
    void CheckAccount();
    void CheckLogin();
    /// Readies the view for a request. Without a valid account it says so, and gives false.
    bool AcceptAccount();

    void OnSendCode(const std::shared_ptr<SendCodeData>& data);
    Task<> OnGetCodeLimit(int countdown);

    void OnGetLoginToken(const std::shared_ptr<AccountTokenData>& data);
    void OnGetUserInfo(const std::shared_ptr<UserInfo>& user);
    void OnGetAccessKey(const OptionalText& key);
    void OnCheckRealNameFinish(bool done);

    void OnHttpRequestError(const HttpError& error);
    void ShowError(const ErrorModel::HttpError& error);

    /// False when the account has turned out to be new, and is to be registered.
    bool isLogin = true;
    OptionalText codeToken;
    engine::Routine _countdown;
};

}  // namespace lumbra::LumbraSDK
