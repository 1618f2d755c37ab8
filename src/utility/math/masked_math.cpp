/*
 * Computes on vectors and colours component by component, with a bit mask deciding which
 * components take the new value. The masked functions work out what a component should become and
 * leave the copying of the others to one shared loop. Approaches come in two kinds, by share and
 * by distance, and angles reuse both by passing in the shorter difference instead of the plain
 * one. The planar functions and the conversions between RGB and HSV use no mask. Nothing is kept
 * between calls, and only the oscillation depends on the game clock.
 */
#include "utility/math/masked_math.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/loop/time.h"
#include "engine/math/quaternion.h"
#include "utility/math/number_extensions.h"

namespace lumbra::UtilityLibs {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

/// `vector` with each masked component replaced by what `valueAt` gives for its index.
template <class V, class Mask, class ValueAt>
V Replace(V vector, Mask mask, ValueAt valueAt) {
    for (int i = 0; i < V::kSize; ++i) {
        // Bit i belongs to component i, so a mask of 5 replaces components 0 and 2. Bits past the
        // vector's size are not looked at.
        if (static_cast<int>(mask) >> i & 1) vector[i] = valueAt(i);
    }
    return vector;
}

/// `way` is the difference that leads to the target; for angles it is the shorter one.
template <class V, class Mask>
V CoverShare(V vector, V target, V way, float share, Mask mask) {
    return Replace(vector, mask, [&](int i) {
        // The plain difference decides whether to move, `way` how far. Clamping the share prevents
        // overshooting: from 2 to 10, a share of 0.25 gives 4 and a share of 3 gives 10.
        return std::abs(target[i] - vector[i]) > 0.001f ? vector[i] + way[i] * engine::Clamp01(share) : vector[i];
    });
}

template <class V, class Mask>
V CoverDistance(V vector, V target, V way, float distance, Mask mask) {
    // Unmasked components must not count towards the length, or they would use up part of the
    // distance.
    way = Replace(V::All(0), mask, [&](int i) { return way[i]; });
    const V step = Normalized(way) * distance;
    // The negated test also holds for a way of length zero, which then yields the target. From (0,
    // 0) to (3, 4) a distance of 2 gives the step (1.2, 1.6), and a distance of 6 lands on the
    // target. For angles that is the number as given: 350 to 10 ends at 10, not 370.
    const bool arrives = !(Length(step) < Length(way));
    return Replace(vector, mask, [&](int i) { return arrives ? target[i] : vector[i] + step[i]; });
}

/// Pulls `limited` into ±`limit`, and `other` in by the same factor.
void ShrinkTogether(float& limited, float& other, float limit) {
    if (!(limited < -limit || limited > limit)) return;
    const float clamped = engine::Clamp(limited, -limit, limit);
    // Must come before `limited` is overwritten, since the factor is its new value over its old
    // one.
    other = other * clamped / limited;
    limited = clamped;
}

}  // namespace

template <class V, class Mask>
V MaskedMath<V, Mask>::SetValues(V vector, V values, Mask axis) {
    return Replace(vector, axis, [&](int i) { return values[i]; });
}

template <class V, class Mask>
V MaskedMath<V, Mask>::Lerp(V vector, V target, float time, Mask axis) {
    return CoverShare(vector, target, target - vector, time, axis);
}

template <class V, class Mask>
V MaskedMath<V, Mask>::LerpLinear(V vector, V target, float time, Mask axis) {
    return CoverDistance(vector, target, target - vector, time, axis);
}

template <class V, class Mask>
V MaskedMath<V, Mask>::Oscillate(V vector, V frequency, V amplitude, V center, float offset, Mask axis) {
    const auto now = static_cast<float>(engine::Time::Scaled());
    return Replace(vector, axis,
                   [&](int i) { return center[i] + amplitude[i] * std::sin(frequency[i] * now + offset); });
}

template <class V, class Mask>
V MaskedMath<V, Mask>::Mult(V vector, V otherVector, Mask axis) {
    return SetValues(vector, vector * otherVector, axis);
}

template <class V, class Mask>
V MaskedMath<V, Mask>::Div(V vector, V otherVector, Mask axis) {
    // Quotients of unmasked components are worked out too but dropped, so a zero divisor there
    // does not reach the result.
    return SetValues(vector, vector / otherVector, axis);
}

template <class V, class Mask>
V MaskedMath<V, Mask>::Pow(V vector, double power, Mask axis) {
    return Replace(vector, axis, [&](int i) { return FloatExtensions::Pow(vector[i], power); });
}

template <class V, class Mask>
V MaskedMath<V, Mask>::Round(V vector, double step, Mask axis) {
    return Replace(vector, axis, [&](int i) { return FloatExtensions::Round(vector[i], step); });
}

template <class V, class Mask>
float MaskedMath<V, Mask>::Average(V vector, Mask axis) {
    // (2, 4, 6) under XZ gives 8 / 2 = 4. A bit for a component that `V` lacks still counts: (2,
    // 4) under XYZ gives 6 / 3 = 2.
    const int count = std::popcount(static_cast<unsigned>(axis) & static_cast<unsigned>(Axis::XYZW));
    return Dot(SetValues(V::All(0), vector, axis), V::All(1)) / static_cast<float>(count);
}

template <class V>
V MaskedVectorMath<V>::LerpAngles(V vector, V targetAngles, float time, Axis axis) {
    return CoverShare(vector, targetAngles, Zip(vector, targetAngles, engine::DeltaAngle), time, axis);
}

template <class V>
V MaskedVectorMath<V>::LerpAnglesLinear(V vector, V targetAngles, float time, Axis axis) {
    return CoverDistance(vector, targetAngles, Zip(vector, targetAngles, engine::DeltaAngle), time, axis);
}

template <class V>
bool PlanarVectorMath<V>::Intersects(V vector, engine::Rect rect) {
    return vector.x >= rect.x && vector.y >= rect.y && vector.x <= rect.XMax() && vector.y <= rect.YMax();
}

template <class V>
V PlanarVectorMath<V>::Rotate(V vector, float angle) {
    return Resized<V>(Vector3Extensions::Rotate(Resized<Vector3>(vector), angle, {0, 0, 1}));
}

template <class V>
V PlanarVectorMath<V>::RectClamp(V vector, float width, float height) {
    // The second call can only shorten x further, so the width still holds after it. (2, 4) within
    // 1 by 1 becomes (1, 2), then (0.5, 1).
    ShrinkTogether(vector.x, vector.y, width);
    ShrinkTogether(vector.y, vector.x, height);
    return vector;
}

Vector3 Vector3Extensions::Rotate(Vector3 vector, float angle, Vector3 axis) {
    // Whole turns are dropped, so 450 acts as 90. The minus sign is what makes a positive angle
    // turn clockwise.
    return engine::Quaternion::FromAngleAxis(-std::fmod(angle, 360.0f), axis) * vector;
}

Color ColorExtensions::ToHSV(Color RGBColor) {
    const auto [r, g, b, a] = RGBColor;
    const auto [low, high] = std::minmax({r, g, b});
    // Greys, black included, have no hue, and both divisions below would be by zero for black.
    if (low == high) return {0, 0, low, a};

    const float range = high - low;
    // The lowest channel picks the third of the circle, and the other two give the place around
    // its middle. (1, 0.5, 0) has b lowest: 1 - 0.5 / 1 = 0.5 sixths, or 30 degrees. Testing b
    // before falling through to g gives pure red 0 rather than 6.
    const float sixths = r == low ? 3 - (g - b) / range : b == low ? 1 - (r - g) / range : 5 - (b - r) / range;
    const float hue = sixths * 60 / 360;
    // A red with a trace of blue rounds up to the full circle.
    return {hue >= 1 ? 0 : hue, range / high, high, a};
}

Color ColorExtensions::ToRGB(Color HSVColor) {
    const float degrees = HSVColor.r * 360;
    // This also turns away NaN and keeps the sector index below within 0 to 5.
    if (!(degrees >= 0 && degrees < 360)) return {0, 0, 0, HSVColor.a};

    const float high = HSVColor.b * 255;
    const float low = high * (1 - HSVColor.g);
    // The middle channel rises through even sectors and falls through odd ones. At 30 degrees,
    // with full saturation and value, it is 127.5, and sector 0 gives (1, 0.5, 0).
    const float mid = low + (high - low) * (1 - std::abs(std::fmod(degrees / 60, 2.0f) - 1));
    const Vector3 sectors[] = {{high, mid, low}, {mid, high, low}, {low, high, mid},
                               {low, mid, high}, {mid, low, high}, {high, low, mid}};
    const Vector3 rgb = sectors[static_cast<int>(degrees) / 60] / 255;
    return {rgb.x, rgb.y, rgb.z, HSVColor.a};
}

// The template bodies are visible only here, so another vector type needs its own line to link.
template struct MaskedMath<Vector2, Axis>;
template struct MaskedMath<Vector3, Axis>;
template struct MaskedMath<Vector4, Axis>;
template struct MaskedMath<Color, Channels>;
template struct MaskedVectorMath<Vector2>;
template struct MaskedVectorMath<Vector3>;
template struct MaskedVectorMath<Vector4>;
template struct PlanarVectorMath<Vector2>;
template struct PlanarVectorMath<Vector3>;

}  // namespace lumbra::UtilityLibs
