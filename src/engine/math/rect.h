#pragma once

#include <string>

#include "engine/math/vector.h"

namespace engine {

/// An upright rectangle, from its lowest corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static constexpr Rect FromCorners(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    [[nodiscard]] constexpr float XMax() const { return x + width; }
    [[nodiscard]] constexpr float YMax() const { return y + height; }
    [[nodiscard]] constexpr Vector2 Min() const { return {x, y}; }
    [[nodiscard]] constexpr Vector2 Max() const { return {XMax(), YMax()}; }
    [[nodiscard]] constexpr Vector2 Size() const { return {width, height}; }
    [[nodiscard]] constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }

    /// The lower edges belong to the rectangle, the upper ones do not.
    [[nodiscard]] constexpr bool Contains(Vector2 point) const {
        return point.x >= x && point.x < XMax() && point.y >= y && point.y < YMax();
    }

    /// The part that lies inside `other`; without a size when there is none.
    [[nodiscard]] constexpr Rect ClippedTo(Rect other) const {
        const Vector2 min = engine::Max(Min(), other.Min());
        return FromCorners(min, engine::Max(min, engine::Min(Max(), other.Max())));
    }

    bool operator==(const Rect&) const = default;
    /// "(x:0.00, y:0.00, width:1280.00, height:720.00)"
    [[nodiscard]] std::string ToString() const;
};

}  // namespace engine
