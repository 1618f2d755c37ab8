#pragma once

#include "account/ui/lumbra_sdk_panel.h"
#include "account/ui/sdk_view_base.h"

namespace lumbra::LumbraSDK {

/// Where the player lands after closing the code login.
class StartLoginView : public SDKViewBase {
public:
    Button loginBtn;

    static void CheckAccessTokenTime() { LumbraSDKPanel::CheckAccessTokenTime(); }
    static void Reflect(base::TypeBuilder<StartLoginView>& type);

protected:
    void Initialization() override { loginBtn->onClick += &CheckAccessTokenTime; }
};

/// What a player who is logged in sees.
class LoginSaveStateView : public SDKViewBase {
public:
    Button userDetailBtn, logoutBtn, enterGameBtn;

    static void Reflect(base::TypeBuilder<LoginSaveStateView>& type);

protected:
    void Initialization() override;
};

/// Shows whose account it is.
class UserDetailView : public SDKViewBase {
public:
    Label accountText;
    Button closeBtn, switchAccountBtn, enterGameBtn;

    static void Reflect(base::TypeBuilder<UserDetailView>& type);

protected:
    void Initialization() override;
    void OnResume() override;
};

/// Has no behaviour yet, and no view leads to it.
class PasswordLoginView : public SDKViewBase {
public:
    static void Reflect(base::TypeBuilder<PasswordLoginView>& type);
};

}  // namespace lumbra::LumbraSDK
