#pragma once

#include "engine/ui/bindable_event.h"
#include "engine/ui/controls/selectable.h"

namespace engine::ui {

/// Raises `onClick` when the pointer is released over it.
class Button : public Selectable, public ClickHandler {
public:
    BindableEvent<> onClick;

    void OnPointerClick(const PointerEvent& event) override;

    static void Reflect(base::TypeBuilder<Button>& type);
};

}  // namespace engine::ui
