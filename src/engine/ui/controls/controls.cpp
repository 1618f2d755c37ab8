/*
 * Turns pointer events into clicks, switched toggles and slider values while the control is
 * usable. The setters skip that check, so code can still change a locked control, and they raise
 * the event only after storing a value that differs.
 */
#include <utility>

#include "engine/ui/controls/button.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/controls/toggle.h"

namespace engine::ui {

void Button::OnPointerClick(const PointerEvent&) {
    if (IsUsable()) onClick.Raise();
}

void Toggle::SetIsOn(bool on) {
    if (std::exchange(_on, on) != on) onValueChanged.Raise(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsUsable()) SetIsOn(!_on);
}

void Toggle::OnLateUpdate() {
    Selectable::OnLateUpdate();
    if (checkMark) checkMark->SetStateTint(_on ? Color::White() : Color::Clear());
}

void Slider::SetValue(float value) {
    value = Clamp(value, minValue, maxValue);
    // Only NaN differs from itself; it is dropped here, before it could replace the stored value.
    if (value != value || std::exchange(_value, value) == value) return;
    PlaceParts();
    onValueChanged.Raise(value);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    const Handle<RectangleTransform> part = knob ? knob : fillPart;
    const Handle<RectangleTransform> track = part ? part->Parent().As<RectangleTransform>() : nullptr;
    if (!track || !IsUsable()) return;
    if (const auto point = track->ScreenToLocal(event.position, event.pressCamera)) {
        const Rect rect = track->LocalRect();
        // On a track from 0 to 200 with a range of 0 to 10, a pointer at 50 gives 2.5.
        SetValue(Lerp(minValue, maxValue, InverseLerp(rect.x, rect.XMax(), point->x)));
    }
}

void Slider::OnLateUpdate() {
    Selectable::OnLateUpdate();
    // The range fields are public and can change without SetValue, so the parts are placed again
    // here.
    PlaceParts();
}

void Slider::PlaceParts() {
    const float share = InverseLerp(minValue, maxValue, _value);
    if (fillPart) fillPart->SetAnchors({0, 0}, {share, 1});
    if (knob) knob->SetAnchors({share, 0}, {share, 1});
}

}  // namespace engine::ui
