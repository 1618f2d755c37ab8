#pragma once

#include <string>

#include "engine/ui/text/text.h"
#include "scenes/click_bindings.h"
#include "scenes/dialogs/animated_button.h"

namespace lumbra {

namespace LumbraSDK {
class HyperlinkText;
}

/// The controls of the privacy dialog, bound when it is first shown. Any button may be absent. Main thread only.
class UserPrivateBase : public engine::Component {
public:
    static void Reflect(base::TypeBuilder<UserPrivateBase>& type);

protected:
    virtual void Initialize();
    virtual void CleanUp() { _clicks.Clear(); }
    virtual void OnClickClose() {}
    virtual void OnClickAgree() {}
    virtual void OnClickRefuse() {}
    virtual void OnClickConfirm() {}

    void OnStart() override { Initialize(); }
    void OnDestroy() override { CleanUp(); }

    Handle<engine::ui::Text> titleText;
    Handle<AnimatedButton> closeAnimatedButton;

    /// The consent panel.
    Handle<engine::SceneObject> usercenterCanvasRenderer;
    Handle<LumbraSDK::HyperlinkText> descHyperlinkText;
    Handle<AnimatedButton> agreeAnimatedButton;
    Handle<AnimatedButton> refuseAnimatedButton;

    /// The full-text panel, whose confirm button leads back.
    Handle<engine::SceneObject> privateContentCanvasRenderer;
    Handle<engine::ui::Text> contentText;
    Handle<AnimatedButton> confirmAnimatedButton;

private:
    ClickBindings _clicks;
};

/// Asks for consent to the user agreement and the privacy policy, and stores the answer. A refusal quits.
/// The splash prepares it; whoever wants it shown activates its object.
class UserPrivateController : public UserPrivateBase {
public:
    /// Runs once, when the player agrees.
    [[nodiscard]] const Callback<void()>& define() const { return _define; }
    void SetDefine(Callback<void()> define) { _define = std::move(define); }

protected:
    void Initialize() override;
    void CleanUp() override;
    void OnClickClose() override { Refuse(); }
    void OnClickAgree() override;
    void OnClickRefuse() override { Refuse(); }
    void OnClickConfirm() override;

private:
    static void Refuse();
    void hyperlinkClick(const std::string& linkName);
    void ShowFullText(bool fullText) const;

    Callback<void()> _define;
};

}  // namespace lumbra
