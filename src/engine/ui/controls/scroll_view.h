#pragma once

#include "engine/ui/input/handlers.h"
#include "engine/ui/layout.h"

namespace engine::ui {

/// Moves a content rectangle behind a viewport, by dragging and by the wheel, never past its edges.
///
/// A RectClip on the viewport hides what lies outside. Content that is too small rests at the top left.
class ScrollView : public LayoutController, public DragHandler, public WheelHandler {
public:
    /// A child of the viewport.
    base::Handle<RectangleTransform> content;
    /// The view's own rectangle, unless another is set.
    base::Handle<RectangleTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    /// Units moved for each notch of the wheel.
    float wheelStep = 60;

    /// From 0, with the content's left or bottom edge in view, to 1. It is 0 while the content fits.
    [[nodiscard]] float NormalizedPosition(Axis axis) const;
    void SetNormalizedPosition(Axis axis, float position);

    void ApplyLayout(Axis axis) override;
    void OnDragStart(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnWheel(Vector2 notches) override;

    static void Reflect(base::TypeBuilder<ScrollView>& type);

private:
    /// How far the content reaches out of the viewport along an axis: at its low end, and in all.
    struct Overhang {
        float low = 0;
        float total = 0;
    };

    [[nodiscard]] RectangleTransform& Viewport() const { return viewport ? *viewport : Rectangle(); }
    [[nodiscard]] Overhang OverhangAlong(Axis axis) const;
    void SetLowOverhang(Axis axis, float low);
    void ScrollBy(Axis axis, float distance);

    Vector2 _dragPoint;
};

}  // namespace engine::ui
