/*
 * Defines vectors of two, three and four floats and one set of arithmetic for them. The operators
 * are templates over FloatTuple, so a type joins in by offering `kSize`, an index operator that
 * yields `float&`, and `All`. The component-wise operators lead back to Zip, which loops over the
 * components, and the scalar forms first spread their number over a vector with `All`. Nearly
 * everything is constexpr; the exceptions are the functions that need a square root.
 */
#pragma once

#include <string>
#include <type_traits>

#include "engine/math/scalar.h"

namespace engine {

struct Vector2 {
    // The loop bound in Zip and Dot, so it must match the number of components.
    static constexpr int kSize = 2;

    float x = 0, y = 0;

    static constexpr Vector2 All(float value) { return {value, value}; }

    // The index is not checked: anything but 0 means y. The larger vectors likewise give their
    // last component for an index out of range.
    constexpr float& operator[](int axis) { return axis == 0 ? x : y; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : y; }
    // Compares exactly, so NaN equals nothing, itself included; Approximately is there for single
    // values that went through rounding.
    bool operator==(const Vector2&) const = default;
    [[nodiscard]] std::string ToString() const;
};

/// Space has x to the right, y upwards and z away from the viewer.
struct Vector3 {
    static constexpr int kSize = 3;

    float x = 0, y = 0, z = 0;

    static constexpr Vector3 All(float value) { return {value, value, value}; }

    [[nodiscard]] constexpr Vector2 XY() const { return {x, y}; }

    constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    bool operator==(const Vector3&) const = default;
    [[nodiscard]] std::string ToString() const;
};

// `w` starts at 0, which marks a direction; a point that a matrix is to move needs 1, as in
// Matrix4::MapPoint.
struct Vector4 {
    static constexpr int kSize = 4;

    // matrix.cpp casts this type to glm::vec4 bit for bit, so the order and number of these fields
    // are fixed.
    float x = 0, y = 0, z = 0, w = 0;

    static constexpr Vector4 All(float value) { return {value, value, value, value}; }

    [[nodiscard]] constexpr Vector2 XY() const { return {x, y}; }
    [[nodiscard]] constexpr Vector3 XYZ() const { return {x, y, z}; }

    constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : axis == 2 ? z : w; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : axis == 2 ? z : w; }
    bool operator==(const Vector4&) const = default;
    [[nodiscard]] std::string ToString() const;
};

constexpr Vector3 ToVector3(Vector2 v, float z = 0) { return {v.x, v.y, z}; }

/// A few floats that can be indexed: the three vectors, and colours. All arithmetic works component by component.
template <class V>
concept FloatTuple = requires(V v) {
    V::kSize;
    // A type whose index operator returns a plain float does not qualify, because Zip writes
    // through it.
    requires std::is_same_v<decltype(v[0]), float&>;
};

/// `combine` applied to each pair of components.
template <FloatTuple V, class Combine>
constexpr V Zip(V a, V b, Combine combine) {
    // `a` is a copy, so it can take the result without touching the caller's value.
    for (int i = 0; i < V::kSize; ++i) a[i] = combine(a[i], b[i]);
    return a;
}

// clang-format off
template <FloatTuple V> constexpr V operator+(V a, V b) { return Zip(a, b, [](float p, float q) { return p + q; }); }
template <FloatTuple V> constexpr V operator-(V a, V b) { return Zip(a, b, [](float p, float q) { return p - q; }); }
// This is not the dot product: (1, 2) * (3, 4) is (3, 8), while Dot gives 11.
template <FloatTuple V> constexpr V operator*(V a, V b) { return Zip(a, b, [](float p, float q) { return p * q; }); }
template <FloatTuple V> constexpr V operator/(V a, V b) { return Zip(a, b, [](float p, float q) { return p / q; }); }
template <FloatTuple V> constexpr V operator*(V v, float factor) { return v * V::All(factor); }
template <FloatTuple V> constexpr V operator*(float factor, V v) { return v * V::All(factor); }
template <FloatTuple V> constexpr V operator/(V v, float divisor) { return v / V::All(divisor); }
// Subtracting from zero turns a component of 0 into 0, not into -0.
template <FloatTuple V> constexpr V operator-(V v) { return V::All(0) - v; }
template <FloatTuple V> constexpr V& operator+=(V& a, V b) { return a = a + b; }
template <FloatTuple V> constexpr V& operator-=(V& a, V b) { return a = a - b; }
template <FloatTuple V> constexpr V& operator*=(V& v, float factor) { return v = v * factor; }
template <FloatTuple V> constexpr V& operator/=(V& v, float divisor) { return v = v / divisor; }
// When the comparison fails, as it does with NaN on either side, Min and Max keep the component of
// `a`.
template <FloatTuple V> constexpr V Min(V a, V b) { return Zip(a, b, [](float p, float q) { return q < p ? q : p; }); }
template <FloatTuple V> constexpr V Max(V a, V b) { return Zip(a, b, [](float p, float q) { return q > p ? q : p; }); }
// `t` outside 0 to 1 carries on beyond the ends: from 0 to 10, a `t` of 1.5 gives 15, where Lerp
// stops at 10.
template <FloatTuple V> constexpr V LerpUnclamped(V from, V to, float t) { return from + (to - from) * t; }
template <FloatTuple V> constexpr V Lerp(V from, V to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
// clang-format on

template <FloatTuple V>
constexpr float Dot(V a, V b) {
    float sum = 0;
    for (int i = 0; i < V::kSize; ++i) sum += a[i] * b[i];
    return sum;
}

template <FloatTuple V>
float Length(V v) {
    // The compiler builtin spares this widely included header <cmath>. Components beyond about
    // 1.8e19 overflow when squared and make the length infinite.
    return __builtin_sqrtf(Dot(v, v));
}

template <FloatTuple V>
float Distance(V a, V b) {
    return Length(a - b);
}

/// Of length 1, or all zeros when `v` is too short to have a direction.
template <FloatTuple V>
V Normalized(V v) {
    const float length = Length(v);
    // (3, 4) has the length 5 and gives (0.6, 0.8). The limit keeps tiny lengths, zero among them,
    // out of the division.
    return length > 0.00001f ? v / length : V::All(0);
}

// Cross of x and y is z, and swapping the arguments flips the sign. Parallel vectors give zeros.
constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace engine
