#pragma once

#include "engine/ui/bindable_event.h"
#include "engine/ui/controls/selectable.h"

namespace engine::ui {

/// A check box: each click turns it over.
class Toggle : public Selectable, public ClickHandler {
public:
    /// Visible while the toggle is on.
    base::Handle<Graphic> checkMark;
    BindableEvent<bool> onValueChanged;

    [[nodiscard]] bool IsOn() const { return _on; }
    /// A change raises `onValueChanged`.
    void SetIsOn(bool on);

    void OnPointerClick(const PointerEvent& event) override;

    static void Reflect(base::TypeBuilder<Toggle>& type);

protected:
    void OnLateUpdate() override;

private:
    bool _on = false;
};

}  // namespace engine::ui
