#pragma once

#include <algorithm>
#include <type_traits>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "utility/math/masks.h"

namespace lumbra::UtilityLibs {

/// The leading components of `from`, with zeros for those that it lacks.
template <engine::FloatTuple To, engine::FloatTuple From>
constexpr To Resized(From from) {
    To to = To::All(0);
    for (int i = 0; i < std::min(To::kSize, From::kSize); ++i) to[i] = from[i];
    return to;
}

/// What vectors and colours share: functions that work on the masked components and leave the others as they are.
/// A mask's bit for a component that `V` lacks stands for a zero.
template <class V, class Mask>
struct MaskedMath {
    static constexpr Mask kAll = static_cast<Mask>((1 << V::kSize) - 1);

    [[nodiscard]] static V SetValues(V vector, V values, Mask axis = kAll);
    /// Covers the share `time` of the way. A component within 0.001 of its target stays where it is.
    [[nodiscard]] static V Lerp(V vector, V target, float time, Mask axis = kAll);
    /// Moves at most the distance `time` along a straight line, and stops exactly on the target.
    [[nodiscard]] static V LerpLinear(V vector, V target, float time, Mask axis = kAll);

    /// center + amplitude × sin(frequency × game time + offset). Main thread only.
    [[nodiscard]] static V Oscillate(V vector, V frequency, V amplitude, V center, float offset, Mask axis = kAll);
    [[nodiscard]] static V Oscillate(V vector, V frequency, V amplitude, V center, Mask axis = kAll) {
        return Oscillate(vector, frequency, amplitude, center, 0, axis);
    }

    [[nodiscard]] static V Mult(V vector, V otherVector, Mask axis = kAll);
    [[nodiscard]] static V Div(V vector, V otherVector, Mask axis = kAll);
    [[nodiscard]] static V Pow(V vector, double power, Mask axis = kAll);
    [[nodiscard]] static V Round(V vector, double step = 1, Mask axis = kAll);
    /// NaN for an empty mask.
    [[nodiscard]] static float Average(V vector, Mask axis = kAll);
};

/// What vectors add to that: angles in degrees, and operands of another size.
template <class V>
struct MaskedVectorMath : MaskedMath<V, Axis> {
    using MaskedMath<V, Axis>::kAll;

    /// These two go the shorter way round. The result is not wrapped: half way from 350 to 10 is 360.
    [[nodiscard]] static V LerpAngles(V vector, V targetAngles, float time, Axis axis = kAll);
    [[nodiscard]] static V LerpAnglesLinear(V vector, V targetAngles, float time, Axis axis = kAll);

    template <engine::FloatTuple Other = V>
    [[nodiscard]] static V Mult(V vector, Other otherVector, Axis axis = kAll) {
        return MaskedMath<V, Axis>::Mult(vector, Resized<V>(otherVector), axis);
    }
    template <engine::FloatTuple Other = V>
    [[nodiscard]] static V Div(V vector, Other otherVector, Axis axis = kAll) {
        return MaskedMath<V, Axis>::Div(vector, Resized<V>(otherVector), axis);
    }
};

/// What vectors of two and three components add to that, in the plane of x and y.
template <class V>
struct PlanarVectorMath : MaskedVectorMath<V> {
    /// The edges count as inside.
    [[nodiscard]] static bool Intersects(V vector, engine::Rect rect);
    /// Clockwise: 90 degrees turn (1, 0) into (0, -1).
    [[nodiscard]] static V Rotate(V vector, float angle);
    /// Shortens the vector, keeping its direction, until x lies within ±`width` and y within ±`height`.
    [[nodiscard]] static V RectClamp(V vector, float width = 1, float height = 1);
    [[nodiscard]] static V SquareClamp(V vector, float size = 1) { return RectClamp(vector, size, size); }
};

struct Vector2Extensions : PlanarVectorMath<engine::Vector2> {};

struct Vector3Extensions : PlanarVectorMath<engine::Vector3> {
    using PlanarVectorMath::Rotate;
    [[nodiscard]] static engine::Vector3 Rotate(engine::Vector3 vector, float angle, engine::Vector3 axis);
};

struct Vector4Extensions : MaskedVectorMath<engine::Vector4> {};

struct ColorExtensions : MaskedMath<engine::Color, Channels> {
    /// An HSV colour has its hue, saturation and value in r, g and b. The hue is from 0 up to but without 1.
    [[nodiscard]] static engine::Color ToHSV(engine::Color RGBColor);
    /// Any other hue gives black.
    [[nodiscard]] static engine::Color ToRGB(engine::Color HSVColor);
};

/// A parameter that takes a vector or a colour, or one number for all its components.
template <class V>
struct Uniform {
    constexpr Uniform(V value) : value(value) {}
    template <class Number>
        requires(std::is_arithmetic_v<Number> && !std::is_same_v<Number, bool>)
    constexpr Uniform(Number all) : value(V::All(static_cast<float>(all))) {}
    template <class... Numbers>
        requires(sizeof...(Numbers) == V::kSize)
    constexpr Uniform(Numbers... components) : value{static_cast<float>(components)...} {}

    V value;
};

}  // namespace lumbra::UtilityLibs
