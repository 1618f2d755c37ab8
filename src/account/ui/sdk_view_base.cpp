/*
 * Lets each view decide by itself whether to show: it listens for view changes and compares the
 * type with its own, while buttons ask for a change by command.
 */
#include "account/ui/sdk_view_base.h"

#include "account/lumbra_sdk_api.h"

namespace lumbra::LumbraSDK {

void SDKViewBase::OnCreate() {
    canvas = FindComponent<engine::ui::Canvas>();
    raycaster = FindComponent<engine::ui::Raycaster>();
    // CheckView uses the canvas and raycaster, so both are found before the receiver exists.
    // Initialization comes last, when a subclass can rely on them.
    const auto check = [this](const OnViewInfoChange& change) { CheckView(change.type); };
    GetArchitecture().events.Register<OnViewInfoChange>(check).RemoveWith(*this);
    Initialization();
}

void SDKViewBase::CheckView(LoginType type) {
    canvas->SetEnabled(type == _type);
    raycaster->SetEnabled(type == _type);
    // This runs for each matching change, even if the view was already shown, so OnResume must
    // bear being repeated.
    if (type == _type) OnResume();
}

void SDKViewBase::ChangeView(LoginType type) const { SendCommand(ChangeViewCommand(type)); }

void SDKViewBase::LeadTo(const Button& button, LoginType type) const {
    button->onClick += Bind(this, [this, type] { ChangeView(type); });
}

void SDKViewBase::SwitchAccount() const {
    LumbraSDKApi::Logout();
    ChangeView(LoginType::CodeLoginPopupView);
}

void SDKViewBase::EnterGame() const {
    EventBus::Global().Send(LumbraLoginSuccessEvent{Account().userInfo.Get(), Account().accessKey.Get()});
}

void SDKViewBase::Show(const Label& label, std::string text) {
    label->SetText(std::move(text));
    Show(label);
}

}  // namespace lumbra::LumbraSDK
