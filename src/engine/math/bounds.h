#pragma once

#include "engine/math/vector.h"

namespace engine {

/// A box whose sides follow the axes.
struct Bounds {
    Vector3 center;
    Vector3 size;

    static constexpr Bounds FromCorners(Vector3 min, Vector3 max) { return {(min + max) / 2, max - min}; }

    [[nodiscard]] constexpr Vector3 Extents() const { return size / 2; }
    [[nodiscard]] constexpr Vector3 Min() const { return center - Extents(); }
    [[nodiscard]] constexpr Vector3 Max() const { return center + Extents(); }

    /// Grows until `point` is inside.
    constexpr void Include(Vector3 point) { *this = FromCorners(engine::Min(Min(), point), engine::Max(Max(), point)); }

    bool operator==(const Bounds&) const = default;
};

}  // namespace engine
