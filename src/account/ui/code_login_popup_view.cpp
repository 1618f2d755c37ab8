#include "account/ui/code_login_popup_view.h"

#include <algorithm>

#include "account/requests/account_commands.h"
#include "account/requests/network_request_system.h"
#include "account/saved_keys.h"
#include "account/utility/common_utility.h"
#include "base/text/strings.h"
#include "engine/async/waits.h"
#include "engine/loop/console.h"
#include "engine/platform/preferences.h"

namespace lumbra::LumbraSDK {
namespace {

namespace Preferences = engine::Preferences;
using Self = CodeLoginPopupView;

int64_t UnixNow() { return base::DateTime::UtcNow().UnixSeconds(); }

}  // namespace

void CodeLoginPopupView::Initialization() {
    LogErrorMessages();
    Watch(GetArchitecture().Get<ErrorModel>().httpError, Bind<&Self::OnHttpRequestError>(this));
    Watch(Account().SendCode, Bind<&Self::OnSendCode>(this));
    Watch(Account().userInfo, Bind<&Self::OnGetUserInfo>(this));
    Watch(Account().tokenData, Bind<&Self::OnGetLoginToken>(this));
    Watch(Account().accessKey, Bind<&Self::OnGetAccessKey>(this));
    Watch(Account().checkRealNameFinish, Bind<&Self::OnCheckRealNameFinish>(this));

    LeadTo(returnBtn, LoginType::StartLoginView);
    LeadTo(cancelBtn, LoginType::StartLoginView);
    loginBtn->onClick += Bind<&Self::CheckLogin>(this);
    getCodeBtn->onClick += Bind<&Self::CheckAccount>(this);
    privatePolicyBtn->onClick += &CommonUtility::GotoPrivatePolicy;

    const auto onText = Bind(this, [this](const std::string&) { CheckLoginBtnState(); });
    accountInput->onEndEdit += onText;
    codeInput->onValueChanged += onText;
    agreeToggle->onValueChanged += Bind(this, [this](bool) { CheckLoginBtnState(); });
}

void CodeLoginPopupView::OnResume() {
    CheckCodeTokenTime();
    accountInput->SetText(Preferences::GetText(Constant::UserAccount));
    codeInput->SetText("");
    CheckLoginBtnState();
}

void CodeLoginPopupView::CheckLoginBtnState() {
    const bool allowed =
        agreeToggle->IsOn() && !base::IsBlank(accountInput->GetText()) && !base::IsBlank(codeInput->GetText());
    loginBtn->SetInteractable(allowed);
    canLoginObj->SetActive(allowed);
}

void CodeLoginPopupView::CheckCodeTokenTime() {
    if (ReadSavedToken(Constant::AccountToken, Constant::AccountExpireTime)) return DeleteSavedCode();
    const auto sent = ReadSavedToken(Constant::CodeToken, Constant::CodeExpireTime);
    if (!sent) return;

    // In a wide real number, so that no saved time can overflow.
    const double remaining = static_cast<double>(sent->time) + Preferences::GetInt(Constant::CodeLeftTime) - UnixNow();
    if (remaining <= 0) return DeleteSavedCode();
    const auto seconds = static_cast<int32_t>(std::min<double>(remaining, INT32_MAX));
    Account().SendCode.Set(std::make_shared<SendCodeData>(SendCodeData{sent->token, seconds}));
}

bool CodeLoginPopupView::AcceptAccount() {
    Hide(httpErrorText);
    Hide(codeErrorText);
    const std::string account = accountInput->GetText();
    const bool valid = CommonUtility::IsPhoneNumberOrEmailAddress(account);
    accountErrorText->Owner().SetActive(!valid);
    if (!account.empty()) getCodeBtn->SetInteractable(!valid);
    return valid;
}

void CodeLoginPopupView::CheckAccount() {
    if (!AcceptAccount()) return;
    isLogin = true;
    SendCommand(LumbraGetCodeCommand(SendCodeOp::Login, accountInput->GetText()));
    codeLimiterObj->SetActive(true);
    Preferences::SetText(Constant::UserAccount, accountInput->GetText());
}

void CodeLoginPopupView::CheckLogin() {
    if (!AcceptAccount()) return;
    const auto op = isLogin ? LumbraPayloadOp::codeLogin : LumbraPayloadOp::codeRegister;
    SendCommand(LumbraRegisterOrLoginCommand(op, accountInput->GetText(), codeInput->GetText(), codeToken));
}

void CodeLoginPopupView::OnSendCode(const std::shared_ptr<SendCodeData>& data) {
    if (!data) return;
    codeToken = data->codeToken;
    Credentials::Set(Constant::CodeToken, codeToken.value_or(""));
    Preferences::SetText(Constant::CodeExpireTime, base::ToText(UnixNow()));
    Preferences::SetInt(Constant::CodeLeftTime, data->accessExpire);

    codeLimiterObj->SetActive(false);
    _countdown.Stop();
    _countdown = StartRoutine(OnGetCodeLimit(data->accessExpire));
}

Task<> CodeLoginPopupView::OnGetCodeLimit(int countdown) {
    for (; countdown > 0; --countdown) {
        codeLimiterText->SetText(base::ToText(countdown));
        co_await engine::Delay(1);
    }
    getCodeBtn->SetInteractable(true);
    codeLimiterObj->SetActive(true);
}

void CodeLoginPopupView::OnGetLoginToken(const std::shared_ptr<AccountTokenData>& data) {
    if (!data) return;
    Credentials::Set(Constant::AccountToken, data->accessToken.value_or(""));
    Preferences::SetText(Constant::AccountExpireTime, base::ToText(data->accessExpire));
    SendCommand(LumbraGetUserDetailCommand());
    DeleteSavedCode();
}

void CodeLoginPopupView::OnGetUserInfo(const std::shared_ptr<UserInfo>& user) {
    if (!user) return;
    // The service may repeat the last key, and the login must go on all the same.
    Account().accessKey.SetSilently(std::nullopt);
    SendCommand(LumbraGetTokenCommand());
}

void CodeLoginPopupView::OnGetAccessKey(const OptionalText& key) {
    const auto user = Account().userInfo.Get();
    if (key && user) ChangeView(user->isRealName != 0 ? LoginType::LoginSaveStateView : LoginType::AuthenticationView);
}

void CodeLoginPopupView::OnCheckRealNameFinish(bool done) {
    if (done) SendCommand(LumbraGetUserDetailCommand());
}

void CodeLoginPopupView::OnHttpRequestError(const HttpError& error) {
    if (!error) return;
    ShowError(*error);
    getCodeBtn->SetInteractable(true);
    engine::Console::Error(error->ToString());
}

void CodeLoginPopupView::ShowError(const ErrorModel::HttpError& error) {
    using enum NetworkRequestSystem::ApiEnum;
    const auto api = GetArchitecture().Get<NetworkRequestSystem>().LastApi();

    if (ReportUnregistered(error) && isLogin) {
        isLogin = false;
        SendCommand(LumbraGetCodeCommand(SendCodeOp::Register, accountInput->GetText()));
    } else if (api == sendCode || api == login || api == register_) {
        if (error.sdkCode == kRefused) return Show(codeErrorText);
        Show(httpErrorText, error.sdkmessage);
    } else if (api == detail || api == token) {
        // Otherwise a saved token that has been revoked would leave the panel without a view.
        ChangeView(LoginType::CodeLoginPopupView);
        Show(httpErrorText, error.sdkmessage);
    }
}

}  // namespace lumbra::LumbraSDK
