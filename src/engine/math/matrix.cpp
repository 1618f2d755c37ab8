/*
 * Builds placements and projections, multiplies them and applies them to points, vectors and
 * boxes. The work is done by glm: each operation casts its operands to glm types bit for bit and
 * casts the result back, so a Matrix4 must keep the layout of a glm::mat4, four columns of four
 * floats. In a product the right-hand matrix acts first.
 */
#include "engine/math/matrix.h"

#include <bit>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

namespace engine {
namespace {

glm::mat4 ToGlm(const Matrix4& matrix) { return std::bit_cast<glm::mat4>(matrix); }
Matrix4 FromGlm(const glm::mat4& matrix) { return std::bit_cast<Matrix4>(matrix); }

}  // namespace

Matrix4 Matrix4::FromPlacement(Vector3 position, Quaternion rotation, Vector3 scale) {
    // The glm constructor takes w first, while Quaternion stores it last.
    glm::mat4 matrix = glm::mat4_cast(glm::quat(rotation.w, rotation.x, rotation.y, rotation.z));
    // Scaling the columns of the rotation is the same as scaling before turning, so the factors
    // act along the object's own axes.
    for (int axis = 0; axis < 3; ++axis) matrix[axis] *= scale[axis];
    matrix[3] = {position.x, position.y, position.z, 1};
    return FromGlm(matrix);
}

Matrix4 Matrix4::Perspective(float verticalFieldOfView, float aspect, float near, float far) {
    return FromGlm(glm::perspectiveLH_NO(glm::radians(verticalFieldOfView), aspect, near, far));
}

Matrix4 Matrix4::Orthographic(float left, float right, float bottom, float top, float near, float far) {
    return FromGlm(glm::orthoLH_NO(left, right, bottom, top, near, far));
}

Matrix4 Matrix4::Inverse() const {
    // In double precision a small scale still has an inverse: a uniform 1e-16 has the determinant
    // 1e-48, which a float would round to zero.
    const glm::dmat4 matrix = ToGlm(*this);
    return FromGlm(glm::determinant(matrix) == 0 ? glm::dmat4(0) : glm::inverse(matrix));
}

Vector3 Matrix4::MapPoint(Vector3 point) const { return (*this * Vector4{point.x, point.y, point.z, 1}).XYZ(); }

Vector3 Matrix4::MapVector(Vector3 vector) const { return (*this * Vector4{vector.x, vector.y, vector.z, 0}).XYZ(); }

Bounds Matrix4::MapBounds(const Bounds& bounds) const {
    Bounds placed{.center = MapPoint(bounds.center)};
    for (int axis = 0; axis < 3; ++axis) {
        // Each edge of the box is mapped by itself and adds its absolute extent. A box of size (2,
        // 4, 0) turned 90 degrees about z has the edges (0, 2, 0) and (-4, 0, 0), which makes (4,
        // 2, 0).
        const Vector3 edge = columns[axis].XYZ() * bounds.size[axis];
        placed.size += Max(edge, -edge);
    }
    return placed;
}

Vector3 Matrix4::Project(Vector3 point) const {
    const Vector4 projected = *this * Vector4{point.x, point.y, point.z, 1};
    // Under a bare Perspective matrix w is the point's z, so a point level with the viewer gives
    // zeros instead of a division by zero.
    return projected.w == 0 ? Vector3{} : projected.XYZ() / projected.w;
}

Matrix4 operator*(const Matrix4& second, const Matrix4& first) { return FromGlm(ToGlm(second) * ToGlm(first)); }

Vector4 operator*(const Matrix4& matrix, Vector4 vector) {
    return std::bit_cast<Vector4>(ToGlm(matrix) * std::bit_cast<glm::vec4>(vector));
}

}  // namespace engine
