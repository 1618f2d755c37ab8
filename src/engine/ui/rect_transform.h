#pragma once

#include <optional>

#include "engine/math/rect.h"
#include "engine/scene/transform.h"

namespace engine {
class Camera;
}

namespace engine::ui {

enum class Axis { Horizontal, Vertical };

/// The transform of a UI object: a rectangle that hangs from anchors in its parent's rectangle.
///
/// Anchors and pivot are fractions, with (0, 0) at the bottom left. The rectangle and the local position follow every
/// change at once. Main thread only.
class RectTransform : public Transform {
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

    [[nodiscard]] Vector2 Size() const { return _size; }
    /// Both keep the anchors.
    void SetSize(Vector2 size);
    void SetSizeAlong(Axis axis, float size);
    /// Covers the parent's rectangle, whatever size that takes.
    void FillParent();

    /// The rectangle in the object's own space, whose origin is the pivot.
    [[nodiscard]] Rect LocalRect() const;

    /// The point of the object's own space that `camera` sees at a screen point; no camera stands for a canvas drawn
    /// over the screen. Absent when the line of sight misses the rectangle's plane.
    [[nodiscard]] std::optional<Vector2> ScreenToLocal(Vector2 screenPoint, const base::Handle<Camera>& camera) const;
    [[nodiscard]] Vector2 LocalToScreen(Vector2 localPoint, const base::Handle<Camera>& camera) const;
    [[nodiscard]] bool ContainsScreenPoint(Vector2 screenPoint, const base::Handle<Camera>& camera) const;

    static void Reflect(base::TypeBuilder<RectTransform>& type);

protected:
    void OnParentChanged() override;
    void OnLocalPositionChanged() override;

private:
    [[nodiscard]] Rect ParentRect() const;
    /// The point of the parent's space that the anchored position is measured from.
    [[nodiscard]] Vector2 AnchorPoint() const;
    void Arrange();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{};
    Vector2 _sizeDelta{100, 100};
    Vector2 _size{100, 100};
    bool _arranging = false;
};

/// A component that lives on a rectangle. Its object gets a rectangle transform if it has none.
class Element : public Component {
public:
    [[nodiscard]] RectTransform& Rectangle() const;

    static void Reflect(base::TypeBuilder<Element>& type);

protected:
    friend class RectTransform;

    /// The rectangle has a new size or pivot.
    virtual void OnRectChanged() {}
};

}  // namespace engine::ui
