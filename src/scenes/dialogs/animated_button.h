#pragma once

#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "framework/vocabulary.h"

namespace lumbra {

/// A button that dips and flashes an overlay when it is pressed. The click does not wait for that. Main thread only.
class AnimatedButton : public engine::ui::Button {
public:
    void OnPointerDown(const engine::ui::PointerEvent& event) override;

    static void Reflect(base::TypeBuilder<AnimatedButton>& type);

protected:
    void OnCreate() override;

private:
    void CreateOverlay();

    /// The overlay's parent: the button itself unless another is set.
    Handle<engine::ui::RectangleTransform> _container;
    Handle<engine::Sprite> _pressedSprite;
    /// Of the overlay. Zero stands for the container's.
    engine::Vector2 _size;
    int _siblingIndex = 0;
    engine::Vector2 _pos;
    Handle<engine::ui::Image> _pressedImage;
};

}  // namespace lumbra
