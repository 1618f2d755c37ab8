#pragma once

#include "engine/ui/canvas.h"
#include "framework/vocabulary.h"

namespace lumbra {

/// Mixed into a component that shows and hides a canvas while its own object stays active.
struct Popup {
    Handle<engine::ui::Canvas> popupCanvas;
    Handle<engine::ui::Raycaster> popupRaycaster;

protected:
    void SetPopupVisible(bool visible) const {
        popupCanvas->SetEnabled(visible);
        popupRaycaster->SetEnabled(visible);
    }
};

}  // namespace lumbra
