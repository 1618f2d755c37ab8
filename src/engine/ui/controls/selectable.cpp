/*
 * Keeps the pressed and hovered flags that pointer events set, and derives from them, the focus
 * and the locks which state a control shows. The state is not stored but worked out anew at late
 * update on display ticks, so a change to a group above shows without any notice.
 */
#include "engine/ui/controls/selectable.h"

#include <algorithm>

#include "engine/loop/loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace engine::ui {

bool Selectable::IsUsable() const {
    const auto locks = [](const Handle<CanvasGroup>& group) { return group->IsEnabled() && !group->interactable; };
    return _interactable && IsActiveAndEnabled() &&
           std::ranges::none_of(Owner().FindComponentsAbove<CanvasGroup>(), locks);
}

Handle<Image> Selectable::TargetImage() const { return Target().As<Image>(); }

Handle<Graphic> Selectable::Target() const { return stateGraphic ? stateGraphic : FindComponent<Graphic>(); }

void Selectable::OnPointerDown(const PointerEvent&) { _pressed = true; }
void Selectable::OnPointerUp(const PointerEvent&) { _pressed = false; }
void Selectable::OnPointerEnter(const PointerEvent&) { _hovered = true; }
void Selectable::OnPointerExit(const PointerEvent&) { _hovered = false; }

// Settles the fallback once, so that later calls to Target need no component lookup if a graphic
// was found.
void Selectable::OnCreate() { stateGraphic = Target(); }

void Selectable::OnDisable() {
    // Cleared so that the control does not come back pressed or hovered when it is enabled again.
    _pressed = _hovered = false;
    if (Focus::Current() == Handle(&Owner())) Focus::Set(nullptr);
    // Shown directly, because CurrentState would report a control that is not enabled as Disabled.
    Show(State::Normal);
}

// Its state only shows where a frame is drawn; looking up the groups above it in every frame of a busy loop is not
// free.
void Selectable::OnLateUpdate() {
    if (Loop::IsDisplayTick()) Show(CurrentState());
}

// The order of the tests is the precedence: a control that is pressed, hovered and focused at once
// shows as Pressed.
Selectable::State Selectable::CurrentState() const {
    if (!IsUsable()) return State::Disabled;
    if (_pressed) return State::Pressed;
    if (_hovered) return State::Highlighted;
    return Focus::Current().Get() == &Owner() ? State::Selected : State::Normal;
}

void Selectable::Show(State state) {
    const Handle<Graphic> target = Target();
    if (!target) return;
    const auto index = static_cast<int>(state);
    // Indexed by State, so the order must match the enum: Pressed is 2 and Disabled is 4. The
    // sprite array below follows the same order.
    const Color colors[] = {tints.normal, tints.highlighted, tints.pressed, tints.selected, tints.disabled};
    // The other transitions set white, which clears a tint left from before the transition was
    // changed.
    target->SetStateTint(transition == Transition::Tint ? colors[index] : Color::White());

    if (const Handle<Image> image = transition == Transition::SpriteSwap ? target.As<Image>() : nullptr) {
        const Handle<Sprite> swaps[] = {nullptr, sprites.highlighted, sprites.pressed, sprites.selected,
                                        sprites.disabled};
        image->SetOverrideSprite(swaps[index]);
    }
}

}  // namespace engine::ui
