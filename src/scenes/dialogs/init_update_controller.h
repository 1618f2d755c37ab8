#pragma once

#include "engine/ui/text/text.h"
#include "framework/shared_array.h"
#include "scenes/click_bindings.h"
#include "scenes/dialogs/animated_button.h"
#include "scenes/dialogs/popup.h"

namespace lumbra {

/// The controls of the update dialog, bound from creation on. Any button may be absent. Main thread only.
class InitUpdateBase : public engine::Component {
public:
    [[nodiscard]] Handle<AnimatedButton> ConfirmButton() const { return confirmAnimatedButton; }
    [[nodiscard]] Handle<AnimatedButton> CloseButton() const { return closeAnimatedButton; }

    static void Reflect(base::TypeBuilder<InitUpdateBase>& type);

protected:
    virtual void Initialize();
    virtual void CleanUp() { _clicks.Clear(); }
    virtual void OnClickClose() {}
    virtual void OnClickConfirm() {}
    virtual void OnClickCancel() {}

    void OnCreate() override { Initialize(); }
    void OnDestroy() override { CleanUp(); }

    Handle<engine::ui::Text> titleText;
    Handle<AnimatedButton> closeAnimatedButton;
    Handle<engine::ui::Text> descText;
    Handle<AnimatedButton> confirmAnimatedButton;
    Handle<engine::ui::Text> confirmLabelText;
    Handle<AnimatedButton> cancelAnimatedButton;
    Handle<engine::ui::Text> cancelLabelText;

private:
    ClickBindings _clicks;
};

/// Shows the dialogs that the launcher asks for through the event center, one at a time: a request replaces the one
/// on screen.
class InitUpdateController : public InitUpdateBase, public Popup {
public:
    /// Takes {text, confirm label, confirm action, close action}. An element of another type counts as empty, and
    /// fewer than four throw OutOfRangeError.
    void SetDefineDialog(const ObjectArray& payload);

    static void Reflect(base::TypeBuilder<InitUpdateController>& type);

protected:
    void Initialize() override;
    void CleanUp() override;
    void OnClickClose() override { Answer(_closeDialog); }
    void OnClickConfirm() override { Answer(_defineDialog); }
    void OnClickCancel() override { Answer(_closeDialog); }

private:
    void Answer(const Callback<void()>& action);

    Callback<void()> _defineDialog;
    Callback<void()> _closeDialog;
};

}  // namespace lumbra
