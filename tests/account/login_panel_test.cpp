/*
 * Plays through the login views with clicks and typing against a test server, and checks what
 * shows, what is sent and what stays stored. Open brings up the panel and notes each account that
 * enters the game; Reopen restarts first, to show what carries over to the next run. Press lets
 * the requests settle, so a check may follow it directly. The last test wires up a developer panel
 * by hand instead.
 */
#include <gmock/gmock.h>

#include "account/saved_keys.h"
#include "account/ui/authentication_view.h"
#include "account/ui/code_login_popup_view.h"
#include "account/ui/small_views.h"
#include "account/ui/start_login_panel.h"
#include "base/time/date_time.h"
#include "engine/platform/preferences.h"
#include "engine/scene/scenes.h"
#include "support/account/account_test.h"
#include "support/engine/ui_driver.h"

namespace lumbra::LumbraSDK {
namespace {

namespace Preferences = engine::Preferences;
using namespace std::chrono_literals;
using engine::ui::TextInput;
using testing::ElementsAre;

/// Works the sample game's template with clicks and typing.
class LoginPanel : public support::AccountTest {
protected:
    LoginPanel() {
        InstallPanel();
        SdkSettings::policyHost.Set("https://static.example/");
    }

    void Open() {
        // The key must be present and equal to the one in the model. Otherwise the entry gets a
        // suffix and no longer matches the bare phone number that the tests expect.
        LumbraSDKApi::Login(&support::MakeCanvas().GetTransform(), [this](const auto& user, const OptionalText& key) {
            entries.push_back(
                base::Concat(user->mobile, key == account.accessKey.Get() && key ? "" : " without its key"));
        });
        Step();
        Settle();
    }

    /// As a new run of the game would.
    void Reopen() {
        Restart();
        Open();
    }

    // Writes the plain preferences directly, as if a token had been left there. The default expiry
    // is late enough for the token to be used.
    void SaveToken(const std::string& token, const std::string& expiry = "4102444800") {
        Preferences::SetText(Constant::AccountToken, token);
        Preferences::SetText(Constant::AccountExpireTime, expiry);
    }

    template <class T>
    static T& View() {
        return *engine::Scenes::FindComponent<T>();
    }
    static CodeLoginPopupView& Code() { return View<CodeLoginPopupView>(); }

    /// The names of the views that show.
    static std::string Shown() {
        // Names are joined without a separator, so comparing with a single name also proves that
        // no other view shows.
        std::string names;
        for (const auto& view : engine::Scenes::FindComponents<SDKViewBase>()) {
            if (view->FindComponent<engine::ui::Canvas>()->IsEnabled()) names += base::ToText(view->selfType());
        }
        return names;
    }

    /// The label's text, or "hidden".
    static std::string Says(const Handle<engine::ui::Text>& label) {
        // Keeps a label that shows an empty text apart from one that doesn't show.
        return label->Owner().IsActive() ? label->GetText() : "hidden";
    }

    static void Press(const Handle<engine::Component>& control) {
        support::Click(*control);
        Settle();
    }

    // Empties the input first, so that repeated fills don't add up.
    static void Fill(const Handle<TextInput>& input, const std::string& text) {
        input->SetText("");
        support::Click(*input);
        support::TypeText(text);
        support::PressKey(engine::ui::Key::Return);
    }

    static void AskForCode(const std::string& account) {
        Fill(Code().accountInput, account);
        Press(Code().getCodeBtn);
    }

    static void SubmitCode(const std::string& code) {
        Fill(Code().codeInput, code);
        // Pressed only while off, since a second press would withdraw the consent.
        if (!Code().agreeToggle->IsOn()) Press(Code().agreeToggle);
        Press(Code().loginBtn);
    }

    static void SubmitIdentity(const std::string& name, const std::string& number) {
        Fill(View<AuthenticationView>().nameInput, name);
        Fill(View<AuthenticationView>().idNumInput, number);
        Press(View<AuthenticationView>().checkButton);
    }

    /// The accounts that have entered the game.
    std::vector<std::string> entries;
};

TEST_F(LoginPanel, TakesANewPlayerIntoTheGameAndRemembersThem) {
    Open();
    EXPECT_EQ(Shown(), "CodeLoginPopupView");
    AskForCode(kPhone);
    EXPECT_EQ(LastRequest().body, R"({"auth_id":"13800138000","op":1})");
    // Fill is used because SubmitCode would also agree, and the button has to be seen disabled
    // before that.
    Fill(Code().codeInput, kCode);
    EXPECT_FALSE(Code().loginBtn->Interactable()) << "before the player agrees";
    SubmitCode("000000");
    // Both results in one text: no general error, and still the same view. The wrong code is
    // reported at the code instead.
    EXPECT_EQ(Says(Code().httpErrorText) + Shown(), "hiddenCodeLoginPopupView");
    EXPECT_NE(Says(Code().codeErrorText), "hidden");
    SubmitCode(kCode);
    ASSERT_EQ(Shown(), "AuthenticationView");

    auto& identity = View<AuthenticationView>();
    SubmitIdentity("Zhang", "11010519491231002X");
    EXPECT_NE(Says(identity.nameErrorTxt), "hidden");
    SubmitIdentity("张三", "1101");
    EXPECT_NE(Says(identity.idNumErrorTxt), "hidden");
    // The two entries above were refused before anything was sent.
    EXPECT_EQ(server.RequestCount("/usercenter/v1/user/user/realNameCheck"), 0);
    // Gets past the checks of both fields; the mismatch has a label of its own.
    SubmitIdentity("张三", "110105194912310021");
    EXPECT_EQ(Says(identity.checkErrorTxt), "姓名与身份证号不匹配");
    Press(identity.authorityButton);
    EXPECT_THAT(openedUrls, ElementsAre("https://static.example/Policy/lumbraImmaturity.html"));

    // Both as an earlier account would have left them: the flag set, and the access key about to be repeated.
    account.checkRealNameFinish.SetSilently(true);
    SubmitIdentity("张三", "11010519491231002X");
    ASSERT_EQ(Shown(), "LoginSaveStateView");
    Press(View<LoginSaveStateView>().enterGameBtn);
    EXPECT_THAT(entries, ElementsAre(kPhone));
    EXPECT_FALSE(engine::Scenes::FindComponent<LumbraSDKPanel>());
    // Entering the game also clears the stored countdown.
    EXPECT_FALSE(Preferences::Has(Constant::CodeLeftTime));

    Reopen();
    ASSERT_EQ(Shown(), "LoginSaveStateView");
    // The login has just been restored, so the token is stored in some form, but none of the
    // stored bytes may contain it as it is.
    for (const auto& [name, bytes] : data.Contents())
        EXPECT_EQ(bytes.find(*account.CurrentToken()), std::string::npos) << name;
    Press(View<LoginSaveStateView>().userDetailBtn);
    EXPECT_EQ(Shown() + Says(View<UserDetailView>().accountText), "UserDetailView13800138000");
    Press(View<UserDetailView>().enterGameBtn);
    EXPECT_THAT(entries, ElementsAre(kPhone, kPhone));

    service.RevokeTokens();
    Reopen();
    EXPECT_EQ(Shown(), "CodeLoginPopupView");
    EXPECT_EQ(Says(Code().httpErrorText), "登录已失效，请重新登录");
    // A token that the service refuses is not erased; logging out does that, as the next test
    // shows.
    EXPECT_NE(Credentials::Get(Constant::AccountToken), "");
}

TEST_F(LoginPanel, UsesASavedTokenOnlyUntilItExpiresOrThePlayerLogsOut) {
    const std::string token = service.AddUser(kPhone, true);
    // One time in the past, one text that is no number and one blank: each must lead to the code
    // login.
    for (const char* expiry : {"1000", "soon", " "}) {
        SaveToken(token, expiry);
        Reopen();
        EXPECT_EQ(Shown(), "CodeLoginPopupView") << expiry;
    }
    Press(Code().cancelBtn);
    EXPECT_EQ(Shown(), "StartLoginView");

    // Saved while the start view is already open, so pressing its button has to read the
    // preferences anew.
    SaveToken(token);
    Press(View<StartLoginView>().loginBtn);
    ASSERT_EQ(Shown(), "LoginSaveStateView");
    EXPECT_FALSE(Preferences::Has(Constant::AccountToken)) << "the plain copy";

    // Puts a plain copy back, so that logging out has to deal with one as well.
    SaveToken(token);
    Press(View<LoginSaveStateView>().logoutBtn);
    EXPECT_EQ(Shown(), "CodeLoginPopupView");
    EXPECT_EQ(Credentials::Get(Constant::AccountToken), "");
    // Logging out drops the token but leaves the user's details in the model.
    EXPECT_TRUE(LumbraSDKArchitecture::GetUserInfo());
}

TEST_F(LoginPanel, CountsDownOnceAndResumesAfterARestart) {
    const base::DateTime sent(2024, 1, 1);
    // The wall clock stands still while Advance moves the game's time, so the two can be tested
    // apart.
    base::FreezeWallClock(sent);
    service.AddUser(kPhone, true);
    Open();
    AskForCode(kPhone);
    // The button and the limiter object go off together here and come back together below.
    EXPECT_FALSE(Code().getCodeBtn->Interactable() || Code().codeLimiterObj->IsActive());

    // Showing the view anew starts a countdown while the first still runs.
    Advance(5.5);
    EXPECT_EQ(Says(Code().codeLimiterText), "55");
    sdk.SendCommand(ChangeViewCommand(LoginType::CodeLoginPopupView));
    // The second countdown begins at 5.5 seconds and ends at 65.5. At 65 the first has long run
    // out but must not enable the button; at 67 the button is back.
    Advance(59.5);
    EXPECT_FALSE(Code().getCodeBtn->Interactable());
    Advance(2);
    EXPECT_TRUE(Code().getCodeBtn->Interactable() && Code().codeLimiterObj->IsActive());

    // After a restart the rest comes from the wall clock: 60 - 40 = 20 seconds.
    base::FreezeWallClock(sent + 40s);
    Reopen();
    EXPECT_EQ(Says(Code().codeLimiterText), "20");
    EXPECT_EQ(Code().accountInput->GetText(), kPhone);

    base::FreezeWallClock(sent + 60s);
    Reopen();
    // Once the full minute has passed, the code token is forgotten too.
    EXPECT_EQ(Credentials::Get(Constant::CodeToken), "");
}

TEST_F(LoginPanel, ShowsWhatGoesWrongAndReturnsFromRegistering) {
    Open();
    AskForCode("not an account");
    EXPECT_NE(Says(Code().accountErrorText), "hidden");
    // The malformed account was turned down without asking the server.
    EXPECT_EQ(server.RequestCount(), 0);

    AskForCode(kPhone);
    // The code was requested while the number was unknown, so submitting it registers. Adding the
    // user in between makes that fail.
    service.AddUser(kPhone, true);
    SubmitCode(kCode);
    EXPECT_EQ(Says(Code().httpErrorText), "该账户已注册过了，请登录");

    server.Stop();
    AskForCode(kPhone);
    // Without a server the label does show, but has no text.
    EXPECT_EQ(Says(Code().httpErrorText), "");
    server.Start();
    AskForCode(kPhone);
    Reopen();
    SubmitCode(kCode);
    EXPECT_EQ(Shown(), "LoginSaveStateView") << "with the code token of the last run";
}

TEST_F(LoginPanel, LogsInAfterAnotherAccountWasUnregistered) {
    service.AddUser(kPhone, true);
    Open();
    AskForCode("new@example.com");
    // Lets the countdown run out, as the button takes no press before that.
    Advance(62);
    // The first account was unknown to the service and this one is known, so the view has to
    // change from registering to logging in.
    AskForCode(kPhone);
    SubmitCode(kCode);
    EXPECT_EQ(Shown(), "LoginSaveStateView");
}

TEST_F(LoginPanel, CallsBackOnceForEachOpenPanel) {
    SaveToken(service.AddUser(kPhone, true));
    Open();
    Open();
    // Each Open brought its own callback. One press has to reach both and close both panels.
    Press(View<LoginSaveStateView>().enterGameBtn);
    EXPECT_THAT(entries, ElementsAre(kPhone, kPhone));
    EXPECT_FALSE(engine::Scenes::FindComponent<LumbraSDKPanel>());
}

TEST_F(LoginPanel, ForDevelopersRegistersAndLogsIn) {
    SdkSettings::developerAccount.Set(kPhone);
    const auto& canvas = support::MakeCanvas();
    auto& panel = support::AddElement<StartLoginPanel>(canvas);
    // There is no template here, so each reference of the panel is filled with a fresh element.
    for (auto* input : {&panel.accountInput, &panel.passwordInput}) *input = &support::AddElement<TextInput>(canvas);
    for (auto* button :
         {&panel.registerButton, &panel.loginButton, &panel.getLoginCodeButton, &panel.getRegisterCodeButton}) {
        *button = &support::AddElement<engine::ui::Button>(canvas);
    }
    panel.passwordInput->SetText(kCode);
    Step();

    // The first request fails because the account doesn't exist yet; the rest register it and then
    // log in.
    for (const auto& button : {panel.getLoginCodeButton, panel.getRegisterCodeButton, panel.registerButton,
                               panel.getLoginCodeButton, panel.loginButton}) {
        // Cleared before each press, so the token found at the end comes from the login and not
        // from registering.
        account.tokenData.Set(nullptr);
        button->onClick.Raise();
        Settle();
    }
    EXPECT_TRUE(ConsoleHas("账号未注册，请先注册账号"));
    EXPECT_TRUE(account.tokenData.Get());
}

}  // namespace
}  // namespace lumbra::LumbraSDK
