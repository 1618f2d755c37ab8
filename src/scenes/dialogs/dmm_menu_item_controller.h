#pragma once

#include "scenes/click_bindings.h"
#include "scenes/dialogs/popup.h"

namespace lumbra {

/// A popup whose four items open the store's own menu pages, on the DMM release platform only. Any button may be
/// absent. Main thread only.
class DmmMenuItemController : public engine::Component, public Popup {
public:
    void OpenMenuItem() { SetPopupVisible(true); }

    static void Reflect(base::TypeBuilder<DmmMenuItemController>& type);

protected:
    void OnStart() override;

    Handle<engine::ui::Button> closeBtn;
    Handle<engine::ui::Button> menuitem1;
    Handle<engine::ui::Button> menuitem2;
    Handle<engine::ui::Button> menuitem3;
    Handle<engine::ui::Button> menuitem4;

private:
    ClickBindings _clicks;
};

}  // namespace lumbra
