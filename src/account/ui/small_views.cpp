/*
 * Wires the buttons of the logged-in views to view changes, logout and game entry, and fills in
 * the account text whenever the detail view is shown.
 */
#include "account/ui/small_views.h"

#include "base/text/strings.h"

namespace lumbra::LumbraSDK {

void LoginSaveStateView::Initialization() {
    LeadTo(userDetailBtn, LoginType::UserDetailView);
    logoutBtn->onClick += Bind<&LoginSaveStateView::SwitchAccount>(this);
    enterGameBtn->onClick += Bind<&LoginSaveStateView::EnterGame>(this);
}

void UserDetailView::Initialization() {
    LeadTo(closeBtn, LoginType::LoginSaveStateView);
    switchAccountBtn->onClick += Bind<&UserDetailView::SwitchAccount>(this);
    enterGameBtn->onClick += Bind<&UserDetailView::EnterGame>(this);
}

void UserDetailView::OnResume() {
    const auto user = Account().userInfo.Get();
    if (!user) return;
    // The mobile number goes before the mail address, and the first that is not blank ends the
    // loop. With both blank the label keeps its text.
    for (const std::string& account : {user->mobile.value_or(""), user->mail.value_or("")}) {
        if (!base::IsBlank(account)) return accountText->SetText(account);
    }
}

}  // namespace lumbra::LumbraSDK
