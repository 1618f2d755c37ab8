/*
 * Gives a button a visible reaction to a press: its scale dips and recovers while an overlay image
 * fades in and out. The overlay is built once at creation, in play mode only, from the serialized
 * settings, and is then reached through _pressedImage. A press without an overlay still plays the
 * dip.
 */
#include "scenes/dialogs/animated_button.h"

#include "base/reflection/type_builder.h"
#include "engine/application.h"
#include "engine/tween/tween.h"

namespace lumbra {
namespace {

constexpr float kPressedScale = 0.92F;
constexpr float kHalfPress = 1.0F / 6;

}  // namespace

void AnimatedButton::Reflect(base::TypeBuilder<AnimatedButton>& type) {
    type.Base<Button>()
        .Field<&AnimatedButton::_container>("container", base::kSerialized)
        .Field<&AnimatedButton::_pressedSprite>("pressedSprite", base::kSerialized)
        .Field<&AnimatedButton::_size>("size", base::kSerialized)
        .Field<&AnimatedButton::_siblingIndex>("siblingIndex", base::kSerialized)
        .Field<&AnimatedButton::_pos>("pos", base::kSerialized);
}

void AnimatedButton::OnCreate() {
    Button::OnCreate();
    if (engine::Application::IsPlaying()) CreateOverlay();
}

void AnimatedButton::CreateOverlay() {
    if (!_container) _container = &Rectangle();
    // Has to follow the container fallback above: with neither set, the overlay takes the size of
    // the button's own rectangle.
    if (_size == engine::Vector2{}) _size = _container->Size();

    _pressedImage = engine::SceneObject::Create("pressed")->AddComponent<engine::ui::Image>();
    _pressedImage->SetColor({1, 1, 1, 0});
    _pressedImage->SetSprite(_pressedSprite);
    _pressedImage->SetImageType(engine::ui::ImageType::Sliced);
    // Keeps the overlay from catching pointer events meant for what lies beneath it.
    _pressedImage->raycastTarget = false;

    // A new rectangle has its anchors and its pivot at the centre already.
    engine::ui::RectangleTransform& overlay = _pressedImage->Rectangle();
    // The parent comes first because the sibling index and the anchored position are relative to
    // it.
    overlay.SetParent(_container, engine::Keep::Local);
    overlay.SetSiblingIndex(_siblingIndex);
    overlay.SetAnchoredPosition(_pos);
    overlay.SetSize(_size);
}

void AnimatedButton::OnPointerDown(const engine::ui::PointerEvent& event) {
    using engine::Tween;
    Button::OnPointerDown(event);
    if (!Interactable()) return;

    engine::Transform& transform = GetTransform();
    // A quick second press would otherwise leave two tweens writing the same scale. The new pair
    // ends at 1 wherever the old one stopped.
    Tween::KillAll(transform);
    Tween::Play(transform, {ScaleTo(transform, kPressedScale, kHalfPress), ScaleTo(transform, 1, kHalfPress)});
    if (!_pressedImage) return;

    engine::ui::Image& overlay = *_pressedImage;
    Tween::KillAll(overlay);
    Tween::Play(overlay, {engine::AlphaTo(overlay, 1, kHalfPress), engine::AlphaTo(overlay, 0, kHalfPress)});
}

}  // namespace lumbra
