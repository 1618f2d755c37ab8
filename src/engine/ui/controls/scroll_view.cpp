/*
 * Scrolls by measuring how far the content reaches out of the viewport and shifting its anchored
 * position. Dragging, the wheel and layout passes go through ScrollBy, which ignores an axis that
 * is switched off; SetNormalizedPosition does not check this. Both end in SetLowOverhang, which
 * keeps the limits.
 */
#include "engine/ui/controls/scroll_view.h"

namespace engine::ui {

float ScrollView::NormalizedPosition(Axis axis) const {
    const Overhang overhang = OverhangAlong(axis);
    return overhang.total > 0 ? Clamp01(overhang.low / overhang.total) : 0;
}

void ScrollView::SetNormalizedPosition(Axis axis, float position) {
    SetLowOverhang(axis, position * OverhangAlong(axis).total);
}

// Scrolling by zero still applies the limits, which brings the content back after it or the
// viewport has changed size.
void ScrollView::ApplyLayout(Axis axis) { ScrollBy(axis, 0); }

void ScrollView::OnDragStart(const PointerEvent& event) {
    // Kept in the viewport's space, which does not move with the content as it is dragged.
    _dragPoint = Viewport().ScreenToLocal(event.pressPosition, event.pressCamera).value_or(Vector2{});
}

void ScrollView::OnDrag(const PointerEvent& event) {
    const Vector2 point = Viewport().ScreenToLocal(event.position, event.pressCamera).value_or(_dragPoint);
    ScrollBy(Axis::Horizontal, point.x - _dragPoint.x);
    ScrollBy(Axis::Vertical, point.y - _dragPoint.y);
    _dragPoint = point;
}

void ScrollView::OnWheel(Vector2 notches) {
    // Most wheels turn only one way, which then serves a view that scrolls only sideways.
    ScrollBy(Axis::Horizontal, ((vertical ? 0 : notches.y) - notches.x) * wheelStep);
    // A notch of +1 gives a distance of -60 at the default step: the content moves down and shows
    // what is above.
    ScrollBy(Axis::Vertical, -notches.y * wheelStep);
}

ScrollView::Overhang ScrollView::OverhangAlong(Axis axis) const {
    if (!content) return {};
    // Up the tree and not through the world, which has no size while the view is scaled to nothing.
    Matrix4 toViewport;
    for (Handle<Transform> step = content; step && step.Get() != &Viewport(); step = step->Parent()) {
        toViewport = step->LocalToParent() * toViewport;
    }
    const int i = IndexOf(axis);
    const Rect view = Viewport().LocalRect(), inner = content->LocalRect();
    const float low = toViewport.MapPoint(ToVector3(inner.Min()))[i];
    const float high = toViewport.MapPoint(ToVector3(inner.Max()))[i];
    // For a view from 0 to 100 and content from -30 to 170, low is 30 and total is 200 - 100 =
    // 100. A negative total means that the content is smaller than the view.
    return {view.Min()[i] - low, high - low - view.Size()[i]};
}

void ScrollView::SetLowOverhang(Axis axis, float low) {
    constexpr float kRoundingError = 0.01f;
    const Overhang overhang = OverhangAlong(axis);
    // Content 60 high in a view of 100 has a total of -40. Taking that as its low overhang lifts
    // its bottom edge by 40, so the top edges meet.
    const float resting = axis == Axis::Horizontal ? 0 : overhang.total;
    const float shift = overhang.low - (overhang.total > 0 ? Clamp(low, 0.0f, overhang.total) : resting);
    // Differences this small are left alone, so that rounding does not move the content again at
    // each layout pass.
    if (shift > -kRoundingError && shift < kRoundingError) return;
    Vector2 position = content->AnchoredPosition();
    position[IndexOf(axis)] += shift;
    content->SetAnchoredPosition(position);
}

void ScrollView::ScrollBy(Axis axis, float distance) {
    if (axis == Axis::Horizontal ? horizontal : vertical) SetLowOverhang(axis, OverhangAlong(axis).low - distance);
}

}  // namespace engine::ui
