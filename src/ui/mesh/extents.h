#pragma once

#include "engine/ui/rectangle_transform.h"

namespace lumbra::Framework::UI {

/// The edges of a rectangle as the mesh effects see them: measured from its minimum anchor, not from its pivot.
struct Extents {
    float left = 0;
    float right = 0;
    float bottom = 0;
    float top = 0;

    static Extents Of(const engine::ui::RectangleTransform& rectangle) {
        const engine::Vector2 size = rectangle.Size();
        const engine::Vector2 anchor = rectangle.AnchorMin();
        return {-size.x * anchor.x, size.x * (1 - anchor.x), -size.y * anchor.y, size.y * (1 - anchor.y)};
    }
};

}  // namespace lumbra::Framework::UI
