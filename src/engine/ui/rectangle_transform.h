#pragma once

#include <optional>

#include "engine/math/rect.h"
#include "engine/scene/transform.h"

namespace engine {
class Camera;
}

namespace engine::ui {

enum class Axis { Horizontal, Vertical };

/// The component of a vector that lies along the axis.
constexpr int IndexOf(Axis axis) { return static_cast<int>(axis); }

/// The transform of a UI object: a rectangle that hangs from anchors in its parent's rectangle.
///
/// Anchors and pivot are fractions, with (0, 0) at the bottom left. The rectangle and the local position follow every
/// change at once. Main thread only.
class RectangleTransform : public Transform {
public:
    [[nodiscard]] Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 anchor);
    [[nodiscard]] Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 min, Vector2 max);
    [[nodiscard]] Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot);

    /// Where the pivot lies, seen from the anchors.
    [[nodiscard]] Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 position);
    /// How much larger the rectangle is than the span of its anchors.
    [[nodiscard]] Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 delta);

    [[nodiscard]] Vector2 Size() const;
    /// Both keep the anchors.
    void SetSize(Vector2 size);
    void SetSizeAlong(Axis axis, float size);
    /// Covers the parent's rectangle, whatever size that takes.
    void FillParent();

    [[nodiscard]] Vector3 LocalPosition() const override;
    void SetLocalPosition(Vector3 position) override;

    /// The rectangle in the object's own space, whose origin is the pivot.
    [[nodiscard]] Rect LocalRect() const;

    /// The point of the object's own space that `camera` sees at a screen point; no camera stands for a canvas drawn
    /// over the screen. Absent when the line of sight misses the rectangle's plane.
    [[nodiscard]] std::optional<Vector2> ScreenToLocal(Vector2 screenPoint, const base::Handle<Camera>& camera) const;
    [[nodiscard]] Vector2 LocalToScreen(Vector2 localPoint, const base::Handle<Camera>& camera) const;
    [[nodiscard]] bool ContainsScreenPoint(Vector2 screenPoint, const base::Handle<Camera>& camera) const;

    static void Reflect(base::TypeBuilder<RectangleTransform>& type);

protected:
    void OnParentChanged() override { Announce(); }

private:
    [[nodiscard]] Rect ParentRect() const;
    /// The point of the parent's space that the anchored position is measured from.
    [[nodiscard]] Vector2 AnchorPoint() const;
    void Change(Vector2& field, Vector2 value);
    /// Tells the elements on and below the object whose rectangle has changed.
    void Announce();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100, 100};
    std::optional<Rect> _announced;
};

/// A component that lives on a rectangle. Its object gets a rectangle transform if it has none.
class Element : public Component {
public:
    [[nodiscard]] RectangleTransform& Rectangle() const;

    static void Reflect(base::TypeBuilder<Element>& type);

protected:
    friend class RectangleTransform;

    void AddRequiredComponents(SceneObject& owner) override;
    /// The rectangle has a new size or pivot.
    virtual void OnRectChanged() {}
};

}  // namespace engine::ui
