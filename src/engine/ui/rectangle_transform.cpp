/*
 * Works out size and local position from the anchors, the pivot and the parent's rectangle each
 * time they are asked for. The setters of those values go through Change, which marks the
 * transform and calls Announce. Announce compares the local rectangle with the last one announced,
 * tells the elements and goes on to the children, stopping where a rectangle has stayed the same.
 * The screen queries meet the rectangle's plane with a line of sight.
 */
#include "engine/ui/rectangle_transform.h"

#include <cmath>
#include <utility>

#include "engine/media/camera.h"

namespace engine::ui {

void RectangleTransform::SetAnchorMin(Vector2 anchor) { Change(_anchorMin, anchor); }
void RectangleTransform::SetAnchorMax(Vector2 anchor) { Change(_anchorMax, anchor); }
void RectangleTransform::SetPivot(Vector2 pivot) { Change(_pivot, pivot); }
void RectangleTransform::SetAnchoredPosition(Vector2 position) { Change(_anchoredPosition, position); }
void RectangleTransform::SetSizeDelta(Vector2 delta) { Change(_sizeDelta, delta); }

void RectangleTransform::SetAnchors(Vector2 min, Vector2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
}

Vector2 RectangleTransform::Size() const {
    // Anchors that coincide span nothing, which spares the walk up through the parents.
    if (_anchorMin == _anchorMax) return _sizeDelta;
    return ParentRect().Size() * (_anchorMax - _anchorMin) + _sizeDelta;
}

// The inverse of Size: in a parent 200 wide, with anchors at 0.25 and 0.75, a width of 150 needs a
// delta of 150 - 200 * 0.5 = 50.
void RectangleTransform::SetSize(Vector2 size) { SetSizeDelta(size - ParentRect().Size() * (_anchorMax - _anchorMin)); }

void RectangleTransform::SetSizeAlong(Axis axis, float size) {
    const int i = IndexOf(axis);
    Vector2 delta = _sizeDelta;
    delta[i] = size - ParentRect().Size()[i] * (_anchorMax[i] - _anchorMin[i]);
    SetSizeDelta(delta);
}

void RectangleTransform::FillParent() {
    SetAnchors({0, 0}, {1, 1});
    SetAnchoredPosition({});
    SetSizeDelta({});
}

Vector3 RectangleTransform::LocalPosition() const {
    return ToVector3(AnchorPoint() + _anchoredPosition, Transform::LocalPosition().z);
}

void RectangleTransform::SetLocalPosition(Vector3 position) {
    // No Announce is needed, since LocalRect does not depend on the position. LocalPosition later
    // reads just the z back from the base class.
    _anchoredPosition = position.XY() - AnchorPoint();
    Transform::SetLocalPosition(position);
}

Rect RectangleTransform::LocalRect() const {
    const Vector2 size = Size();
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

std::optional<Vector2> RectangleTransform::ScreenToLocal(Vector2 screenPoint, const Handle<Camera>& camera) const {
    const auto sightAt = [&](float depth) {
        return camera ? camera->ScreenToWorld(ToVector3(screenPoint, depth)) : ToVector3(screenPoint, depth);
    };
    // Two points far apart, since rounding would bend a line through close ones.
    const Vector3 eye = sightAt(0);
    const Vector3 sight = sightAt(1000) - eye;

    const Matrix4 toWorld = LocalToWorld();
    const Vector3 right = toWorld.columns[0].XYZ(), up = toWorld.columns[1].XYZ();
    const Vector3 fromPivot = eye - toWorld.columns[3].XYZ();
    const Vector3 normal = Cross(right, up);
    const float facing = Dot(normal, sight);
    // The bound grows with both lengths, so scale does not matter. A rectangle scaled to nothing
    // has a zero normal and ends here too, before the division.
    if (std::abs(facing) <= 1e-6f * Length(normal) * Length(sight)) return std::nullopt;
    if (camera && Dot(normal, fromPivot) / facing > 0) return std::nullopt;  // The plane lies behind the eye.
    // Cramer's rule for fromPivot + t * sight = x * right + y * up, with x and y as the result.
    return Vector2{Dot(Cross(fromPivot, up), sight), Dot(Cross(right, fromPivot), sight)} / facing;
}

Vector2 RectangleTransform::LocalToScreen(Vector2 localPoint, const Handle<Camera>& camera) const {
    const Vector3 world = PointToWorld(ToVector3(localPoint));
    return (camera ? camera->WorldToScreen(world) : world).XY();
}

bool RectangleTransform::ContainsScreenPoint(Vector2 screenPoint, const Handle<Camera>& camera) const {
    const auto local = ScreenToLocal(screenPoint, camera);
    return local && LocalRect().Contains(*local);
}

Rect RectangleTransform::ParentRect() const {
    const auto* parent = dynamic_cast<const RectangleTransform*>(Parent().Get());
    return parent ? parent->LocalRect() : Rect{};
}

Vector2 RectangleTransform::AnchorPoint() const {
    const Rect parent = ParentRect();
    // The pivot picks a point within the span of the anchors. In a parent that runs from -100 to
    // 100, anchors at 0.25 and 0.75 give -50 for a pivot of 0 and 0 for a pivot of 0.5.
    return parent.Min() + parent.Size() * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

void RectangleTransform::Change(Vector2& field, Vector2 value) {
    if (std::exchange(field, value) == value) return;
    MarkChanged();
    Announce();
}

void RectangleTransform::Announce() {
    // Leaves _announced as it was, so a later call can still find the difference.
    if (Owner().IsDormant()) return;
    const Rect rect = LocalRect();
    // Stored before the elements are told, so a change made inside OnRectChanged is compared with
    // the new rectangle. The first call finds nothing stored and goes through.
    if (std::exchange(_announced, rect) == rect) return;
    for (const auto& element : Owner().FindComponents<Element>()) element->OnRectChanged();
    for (int i = 0; i < ChildCount(); ++i) {
        if (auto* child = dynamic_cast<RectangleTransform*>(&Child(i))) child->Announce();
    }
}

// The cast is unchecked and rests on AddRequiredComponents having given the object this kind of
// transform.
RectangleTransform& Element::Rectangle() const { return static_cast<RectangleTransform&>(GetTransform()); }

void Element::AddRequiredComponents(SceneObject& owner) { owner.EnsureComponent<RectangleTransform>(); }

}  // namespace engine::ui
