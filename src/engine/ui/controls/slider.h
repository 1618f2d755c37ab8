#pragma once

#include "engine/ui/bindable_event.h"
#include "engine/ui/controls/selectable.h"

namespace engine::ui {

/// A value in a range, shown from left to right. One that is not interactable is a progress bar.
class Slider : public Selectable, public DragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    /// Stretched over the value's share of its parent.
    base::Handle<RectangleTransform> fillPart;
    /// Anchored at the value's place in its parent.
    base::Handle<RectangleTransform> knob;
    BindableEvent<float> onValueChanged;

    [[nodiscard]] float Value() const { return _value; }
    /// Clamps to the range. A change raises `onValueChanged`.
    void SetValue(float value);

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    static void Reflect(base::TypeBuilder<Slider>& type);

protected:
    void OnLateUpdate() override;

private:
    void PlaceParts();

    float _value = 0;
};

}  // namespace engine::ui
