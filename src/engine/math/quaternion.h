#pragma once

#include <string>

#include "engine/math/vector.h"

namespace engine {

/// A rotation; the identity unless given other values. All angles are in degrees.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    /// Turns about z, then about x, then about y.
    static Quaternion FromEuler(Vector3 angles);
    /// About z, a positive angle turns x towards y. An axis without length gives the identity.
    static Quaternion FromAngleAxis(float angle, Vector3 axis);

    /// The angles for FromEuler, each from 0 up to 360.
    [[nodiscard]] Vector3 EulerAngles() const;
    [[nodiscard]] constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }

    bool operator==(const Quaternion&) const = default;
    [[nodiscard]] std::string ToString() const;
};

/// The rotation `second` after `first`.
Quaternion operator*(Quaternion second, Quaternion first);
Vector3 operator*(Quaternion rotation, Vector3 point);

/// Of length 1; the identity for all zeros.
Quaternion Normalized(Quaternion rotation);
/// Normalised, and by the shorter way round; `t` is clamped to 0 to 1.
Quaternion Lerp(Quaternion from, Quaternion to, float t);

}  // namespace engine
