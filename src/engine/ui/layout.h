#pragma once

#include "engine/ui/rectangle_transform.h"

namespace engine::ui {

/// A component that sizes or places rectangles. While enabled it takes part in the canvas updates.
class LayoutController : public Element {
public:
    virtual void ApplyLayout(Axis axis) = 0;

    /// Applies the enabled controllers on and below `root` now: all widths, then all heights, inner objects first.
    static void Rebuild(RectangleTransform& root);
    /// The same for every enabled controller that is stale.
    static void RebuildAll();

    static void Reflect(base::TypeBuilder<LayoutController>& type);

protected:
    /// Whether a canvas update must apply it. Measuring can be costly, and updates come with every frame.
    [[nodiscard]] virtual bool IsStale() const { return true; }

    void OnEnable() override;
    void OnDisable() override;
};

/// Gives its rectangle the size that the graphic on its object prefers, along the chosen axes.
class SizeFitter : public LayoutController {
public:
    bool horizontal = false;
    bool vertical = false;

    void ApplyLayout(Axis axis) override;

    static void Reflect(base::TypeBuilder<SizeFitter>& type);

protected:
    [[nodiscard]] bool IsStale() const override;
    void OnEnable() override;
};

}  // namespace engine::ui
