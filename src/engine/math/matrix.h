#pragma once

#include "engine/math/bounds.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

/// A placement or a projection; the identity unless given other values.
struct Matrix4 {
    Vector4 columns[4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    /// Scales, then turns, then moves.
    static Matrix4 FromPlacement(Vector3 position, Quaternion rotation, Vector3 scale);
    /// Both projections look along +z and map what is in view to -1 to 1 on every axis. The angle is in degrees.
    static Matrix4 Perspective(float verticalFieldOfView, float aspect, float near, float far);
    static Matrix4 Orthographic(float left, float right, float bottom, float top, float near, float far);

    /// All zeros when there is none.
    [[nodiscard]] Matrix4 Inverse() const;
    [[nodiscard]] constexpr Vector4 Row(int i) const {
        return {columns[0][i], columns[1][i], columns[2][i], columns[3][i]};
    }

    /// Applies a placement to a point.
    [[nodiscard]] Vector3 MapPoint(Vector3 point) const;
    /// Applies a placement to a difference of points, which is not moved.
    [[nodiscard]] Vector3 MapVector(Vector3 vector) const;
    /// The box around the placed box.
    [[nodiscard]] Bounds MapBounds(const Bounds& bounds) const;
    /// Applies a projection, with the perspective division.
    [[nodiscard]] Vector3 Project(Vector3 point) const;

    bool operator==(const Matrix4&) const = default;
};

Matrix4 operator*(const Matrix4& second, const Matrix4& first);
Vector4 operator*(const Matrix4& matrix, Vector4 vector);

}  // namespace engine
