/*
 * Describes the account SDK's components to the reflection table. RegisterAccountTypes enters the
 * library types first and then the components under text names, while the Reflect methods give the
 * builder a class's base and its fields. A field is given as a member pointer and a text: the
 * compiler checks the pointer but does not compare the text with it, so renaming a member leaves
 * the registered name as it was. A new component needs both a Reflect method and a Register line.
 */
#include "account/register_types.h"

#include "account/ui/authentication_view.h"
#include "account/ui/code_login_popup_view.h"
#include "account/ui/hyperlink_text.h"
#include "account/ui/small_views.h"
#include "account/ui/start_login_panel.h"
#include "base/reflection/type_builder.h"
#include "launcher/register_types.h"

namespace lumbra {
namespace LumbraSDK {

using base::TypeBuilder;

void SDKComponent::Reflect(TypeBuilder<SDKComponent>& type) { type.Base<Component>(); }

void LumbraSDKPanel::Reflect(TypeBuilder<LumbraSDKPanel>& type) { type.Base<SDKComponent>(); }

// The views below name this class as their base, so _type is described once here and not again in
// each of them. It is marked kSerialized, unlike the views' own fields.
void SDKViewBase::Reflect(TypeBuilder<SDKViewBase>& type) {
    type.Base<SDKComponent>().Field<&SDKViewBase::_type>("_type", base::kSerialized);
}

void StartLoginView::Reflect(TypeBuilder<StartLoginView>& type) {
    type.Base<SDKViewBase>().Field<&StartLoginView::loginBtn>("loginBtn");
}

void UserDetailView::Reflect(TypeBuilder<UserDetailView>& type) {
    using T = UserDetailView;
    // Base and Field can be chained, so one statement holds the whole description.
    type.Base<SDKViewBase>()
        .Field<&T::accountText>("accountText")
        .Field<&T::closeBtn>("closeBtn")
        .Field<&T::switchAccountBtn>("switchAccountBtn")
        .Field<&T::enterGameBtn>("enterGameBtn");
}

void LoginSaveStateView::Reflect(TypeBuilder<LoginSaveStateView>& type) {
    using T = LoginSaveStateView;
    type.Base<SDKViewBase>()
        .Field<&T::userDetailBtn>("userDetailBtn")
        .Field<&T::logoutBtn>("logoutBtn")
        .Field<&T::enterGameBtn>("enterGameBtn");
}

void AuthenticationView::Reflect(TypeBuilder<AuthenticationView>& type) {
    using T = AuthenticationView;
    type.Base<SDKViewBase>()
        .Field<&T::nameInput>("nameInput")
        .Field<&T::idNumInput>("idNumInput")
        .Field<&T::checkButton>("checkButton")
        .Field<&T::nameErrorTxt>("nameErrorTxt")
        .Field<&T::idNumErrorTxt>("idNumErrorTxt")
        .Field<&T::checkErrorTxt>("checkErrorTxt")
        .Field<&T::checkObj>("checkObj")
        .Field<&T::authorityButton>("authorityButton");
}

// A member left out of this chain is missing from the type's description, although the code still
// compiles.
void CodeLoginPopupView::Reflect(TypeBuilder<CodeLoginPopupView>& type) {
    using T = CodeLoginPopupView;
    type.Base<SDKViewBase>()
        .Field<&T::returnBtn>("returnBtn")
        .Field<&T::cancelBtn>("cancelBtn")
        .Field<&T::accountErrorText>("accountErrorText")
        .Field<&T::codeErrorText>("codeErrorText")
        .Field<&T::httpErrorText>("httpErrorText")
        .Field<&T::accountInput>("accountInput")
        .Field<&T::codeInput>("codeInput")
        .Field<&T::agreeToggle>("agreeToggle")
        .Field<&T::loginBtn>("loginBtn")
        .Field<&T::getCodeBtn>("getCodeBtn")
        .Field<&T::codeLimiterText>("codeLimiterText")
        .Field<&T::codeLimiterObj>("codeLimiterObj")
        .Field<&T::canLoginObj>("canLoginObj")
        .Field<&T::privatePolicyBtn>("privatePolicyBtn");
}

// Adds no fields, but still names the base so that the description links the type to SDKViewBase.
void PasswordLoginView::Reflect(TypeBuilder<PasswordLoginView>& type) { type.Base<SDKViewBase>(); }

// Sits directly below SDKComponent, so unlike the views it gets no _type from its base.
void StartLoginPanel::Reflect(TypeBuilder<StartLoginPanel>& type) {
    using T = StartLoginPanel;
    type.Base<SDKComponent>()
        .Field<&T::accountInput>("accountInput")
        .Field<&T::passwordInput>("passwordInput")
        .Field<&T::registerButton>("registerButton")
        .Field<&T::loginButton>("loginButton")
        .Field<&T::getLoginCodeButton>("getLoginCodeButton")
        .Field<&T::getRegisterCodeButton>("getRegisterCodeButton");
}

// Extends Text and not one of the SDK's own base classes. Its one field is marked kSerialized, as
// _type is.
void HyperlinkText::Reflect(TypeBuilder<HyperlinkText>& type) {
    type.Base<Text>().Field<&HyperlinkText::m_OnHrefClick>("m_OnHrefClick", base::kSerialized);
}

}  // namespace LumbraSDK

void RegisterAccountTypes() {
    using namespace LumbraSDK;
    // Brings in the library types before the SDK's classes, which build on types from outside the
    // SDK such as Component and Text.
    RegisterLauncherTypes();
    // Base classes stand before the classes derived from them: SDKComponent, then SDKViewBase,
    // then the views. Placing a new entry below its base keeps that order.
    base::Register<SDKComponent>("LumbraSDK.SDKComponent");
    base::Register<LumbraSDKPanel>("LumbraSDK.LumbraSDKPanel");
    base::Register<SDKViewBase>("LumbraSDK.SDKViewBase");
    base::Register<StartLoginView>("LumbraSDK.StartLoginView");
    base::Register<UserDetailView>("LumbraSDK.UserDetailView");
    base::Register<LoginSaveStateView>("LumbraSDK.LoginSaveStateView");
    base::Register<AuthenticationView>("LumbraSDK.AuthenticationView");
    base::Register<CodeLoginPopupView>("LumbraSDK.CodeLoginPopupView");
    base::Register<PasswordLoginView>("LumbraSDK.PasswordLoginView");
    base::Register<StartLoginPanel>("LumbraSDK.StartLoginPanel");
    base::Register<HyperlinkText>("LumbraSDK.HyperlinkText");
}

}  // namespace lumbra
