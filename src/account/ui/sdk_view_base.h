#pragma once

#include "account/enumerations.h"
#include "account/models/account_model.h"
#include "account/ui/sdk_component.h"
#include "engine/ui/canvas.h"

namespace lumbra::LumbraSDK {

/// One view of the login panel. Its object stays active, so that it keeps listening while another view is shown: only
/// its own canvas and raycaster are switched.
class SDKViewBase : public SDKComponent {
public:
    [[nodiscard]] LoginType selfType() const { return _type; }
    /// Shows the view if it is of that type, and hides it otherwise.
    void CheckView(LoginType type);

    static void Reflect(base::TypeBuilder<SDKViewBase>& type);

protected:
    virtual void Initialization() {}
    /// The view has been shown.
    virtual void OnResume() {}
    virtual void ClearUp() {}

    void OnCreate() final;
    void OnDestroy() final { ClearUp(); }

    [[nodiscard]] AccountModel& Account() const { return GetArchitecture().Get<AccountModel>(); }
    void ChangeView(LoginType type) const;
    /// Has a click on the button show that view.
    void LeadTo(const Button& button, LoginType type) const;
    void SwitchAccount() const;
    void EnterGame() const;

    static void Show(const Label& label) { label->Owner().SetActive(true); }
    static void Show(const Label& label, std::string text);
    static void Hide(const Label& label) { label->Owner().SetActive(false); }

    Handle<engine::ui::Canvas> canvas;
    Handle<engine::ui::Raycaster> raycaster;

private:
    LoginType _type{};
};

}  // namespace lumbra::LumbraSDK
