/*
 * Converts rotations between quaternions, Euler angles and an angle about an axis, and combines,
 * applies and blends them. Operands are widened to glm's double-precision types, and the result is
 * narrowed to float only at the end, so rounding does not build up within a call. The order of
 * turns in FromEuler and the formulas in EulerAngles belong together: changing one means deriving
 * the other again.
 */
#include "engine/math/quaternion.h"

#include <cmath>

#include <glm/ext/quaternion_double.hpp>
#include <glm/ext/quaternion_geometric.hpp>
#include <glm/ext/quaternion_trigonometric.hpp>
#include <glm/trigonometric.hpp>

namespace engine {
namespace {

// Working in double precision lets angles be read back as they were set.
glm::dquat ToGlm(Quaternion q) { return {q.w, q.x, q.y, q.z}; }
glm::dvec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }

// Quaternion lists w last, whereas the glm constructor in ToGlm takes it first.
Quaternion FromGlm(const glm::dquat& q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

glm::dquat Turn(double degrees, glm::dvec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); }

float ToPositiveDegrees(double radians) {
    // Rounding noise just below zero must not read as a full turn.
    constexpr double kNoise = 1e-4;
    // An angle of -90 reads as 270, and -0.00001 as 0. The noise limit is wide enough that the sum
    // stays below 360 after narrowing to float.
    const double degrees = glm::degrees(radians);
    return static_cast<float>(degrees > 0 ? degrees : degrees < -kNoise ? degrees + 360 : 0);
}

}  // namespace

Quaternion Quaternion::FromEuler(Vector3 angles) {
    // The rightmost factor acts first: z, then x, then y.
    return FromGlm(Turn(angles.y, {0, 1, 0}) * Turn(angles.x, {1, 0, 0}) * Turn(angles.z, {0, 0, 1}));
}

Quaternion Quaternion::FromAngleAxis(float angle, Vector3 axis) {
    // Normalising an axis of length zero would divide by zero.
    return Dot(axis, axis) > 0 ? FromGlm(Turn(angle, glm::normalize(ToGlm(axis)))) : Quaternion{};
}

Vector3 Quaternion::EulerAngles() const {
    const glm::dquat q = glm::normalize(ToGlm(*this));
    // The turned axes hold the angles: `forward` is (sin y cos x, -sin x, cos y cos x), while
    // `right.y` and `up.y` are sin z cos x and cos z cos x.
    const glm::dvec3 right = q * glm::dvec3(1, 0, 0);
    const glm::dvec3 up = q * glm::dvec3(0, 1, 0);
    const glm::dvec3 forward = q * glm::dvec3(0, 0, 1);

    // This is the cosine of the pitch and not negative, so pitch stays within 90 degrees of level:
    // (120, 0, 0) reads back as (60, 180, 180), the same rotation. Straight down, (90, 30, 10)
    // reads back as (90, 20, 0).
    const double level = std::hypot(forward.x, forward.z);
    const float pitch = ToPositiveDegrees(std::atan2(-forward.y, level));
    // Looking straight up or down, the turns about y and z are one and the same.
    if (level < 1e-5) return {pitch, ToPositiveDegrees(std::atan2(-right.z, right.x)), 0};
    // Both pairs share the factor cos x, which cancels out in atan2 as long as it is not close to
    // zero.
    return {pitch, ToPositiveDegrees(std::atan2(forward.x, forward.z)), ToPositiveDegrees(std::atan2(right.y, up.y))};
}

Quaternion operator*(Quaternion second, Quaternion first) { return FromGlm(ToGlm(second) * ToGlm(first)); }

Vector3 operator*(Quaternion rotation, Vector3 point) {
    // The identity returns the point exactly as given. For the rest, glm's product expects a
    // rotation of length 1 and does not normalise it.
    if (rotation == Quaternion{}) return point;
    const glm::vec3 turned = ToGlm(rotation) * ToGlm(point);
    return {turned.x, turned.y, turned.z};
}

Quaternion Normalized(Quaternion rotation) { return FromGlm(glm::normalize(ToGlm(rotation))); }

Quaternion Lerp(Quaternion from, Quaternion to, float t) {
    const glm::dquat start = ToGlm(from);
    // A quaternion and its negative are the same rotation; a negative dot product means that the
    // other sign is nearer.
    const glm::dquat end = glm::dot(start, ToGlm(to)) < 0 ? -ToGlm(to) : ToGlm(to);
    const double share = Clamp01(t);
    // The blend is a straight line brought back to length 1, so the speed is not quite even: a
    // quarter of the way through a 90 degree turn gives about 21.6 degrees, not 22.5.
    return FromGlm(glm::normalize(start * (1 - share) + end * share));
}

}  // namespace engine
