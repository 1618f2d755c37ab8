/*
 * Works on layer masks, quaternions, rectangles and animation curves, mostly by taking them apart
 * into plain numbers. Layer functions all build on the one that turns a number into a bit. A
 * quaternion's power is built from its exponential and a scaling by its magnitude. Only the curve
 * function changes its argument in place; the others return new values.
 */
#include "utility/math/value_extensions.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/scene/layers.h"
#include "utility/collections/items.h"
#include "utility/math/number_extensions.h"

namespace lumbra::UtilityLibs {
namespace {

using engine::Quaternion;
using engine::Rect;
using engine::Vector3;
using engine::Vector4;

// The shared rounding would turn NaN into 0 and so hide a broken quaternion or rectangle.
float RoundKeepingNaN(float value, double step) {
    return std::isnan(value) ? value : FloatExtensions::Round(value, step);
}

Vector3 VectorPart(Quaternion q) { return {q.x, q.y, q.z}; }

}  // namespace

// The cut to five bits keeps the shift within the width of an int: 33 acts as 1 and gives 2. Layer
// 31 gives a negative number.
int LayerMaskExtensions::BitOf(int layerNumber) { return static_cast<int>(1u << (layerNumber & 31)); }

int LayerMaskExtensions::BitOf(std::string_view layerName) {
    const int layer = engine::Layers::Find(layerName);
    // An empty mask for an unknown name lets the adding and removing of layers go on unchanged.
    return layer < 0 ? 0 : BitOf(layer);
}

std::vector<std::string> LayerMaskExtensions::LayerNames(int layerMask) {
    std::vector<std::string> names;
    for (int layer = 0; layer < engine::Layers::kCount; ++layer) {
        const std::string& name = engine::Layers::NameOf(layer);
        // The comparison is with 0 rather than for greater than 0 because the bit of layer 31 is
        // negative.
        if ((layerMask & BitOf(layer)) != 0 && !name.empty()) names.push_back(name);
    }
    return names;
}

Quaternion QuaternionExtensions::Round(Quaternion quaternion, double step, std::string_view axis) {
    const auto rounded = [&](float value, char letter) {
        return axis.find(letter) == axis.npos ? value : RoundKeepingNaN(value, step);
    };
    return {rounded(quaternion.x, 'X'), rounded(quaternion.y, 'Y'), rounded(quaternion.z, 'Z'),
            rounded(quaternion.w, 'W')};
}

float QuaternionExtensions::Magnitude(Quaternion quaternion) { return Length(std::bit_cast<Vector4>(quaternion)); }

Quaternion QuaternionExtensions::ScalarMultiply(Quaternion quaternion, float scalar) {
    return std::bit_cast<Quaternion>(std::bit_cast<Vector4>(quaternion) * scalar);
}

// The length of the vector part is taken as an angle in radians, and e to the power w becomes the
// magnitude of the result.
Quaternion QuaternionExtensions::Exp(Quaternion quaternion) {
    const float size = std::exp(quaternion.w);
    const float angle = Length(VectorPart(quaternion));
    const Vector3 part = size * std::sin(angle) * Normalized(VectorPart(quaternion));
    return {part.x, part.y, part.z, size * std::cos(angle)};
}

Quaternion QuaternionExtensions::Pow(Quaternion quaternion, float power) {
    const float magnitude = Magnitude(quaternion);
    // The arc cosine is half the rotation's angle. For a quarter turn about z it is 45 degrees,
    // and a power of 2 makes it 90, which is a half turn.
    const Vector3 part = Normalized(VectorPart(quaternion)) * (std::acos(quaternion.w / magnitude) * power);
    // With w at 0 the exponential has magnitude 1, so the magnitude has to be raised and put back
    // separately.
    return ScalarMultiply(Exp({part.x, part.y, part.z, 0}), std::pow(magnitude, power));
}

Rect RectExtensions::Round(Rect rect, double step) {
    // Size and position are rounded apart, so the far edge may differ from its own rounding: x 0.4
    // with width 1.4 ends at 1, not 2.
    for (float* value : {&rect.x, &rect.y, &rect.width, &rect.height}) *value = RoundKeepingNaN(*value, step);
    return rect;
}

bool RectExtensions::Intersects(Rect rect, Rect otherRect) {
    return !(rect.y > otherRect.YMax() || rect.XMax() < otherRect.x || rect.x > otherRect.XMax() ||
             rect.YMax() < otherRect.y);
}

Rect RectExtensions::Intersect(Rect rect, Rect otherRect) {
    // Cutting goes towards zero: 2.7 becomes 2, and -2.7 becomes -2.
    const engine::Vector2 low{std::trunc(std::max(rect.x, otherRect.x)), std::trunc(std::max(rect.y, otherRect.y))};
    const engine::Vector2 high = Min(rect.Max(), otherRect.Max());
    return high.x < low.x || high.y < low.y ? Rect{} : Rect::FromCorners(low, high);
}

engine::Curve& AnimationCurveExtensions::Clamp(engine::Curve& curve, float minTime, float maxTime, float minValue,
                                               float maxValue) {
    for (const engine::CurveKey& key : curve.Keys()) {
        const engine::CurveKey clamped{engine::Clamp(key.time, minTime, maxTime),
                                       engine::Clamp(key.value, minValue, maxValue), key.inTangent, key.outTangent};
        // An earlier move may have changed the key's index.
        const int index = Items::IndexOf(curve.Keys(), key);
        // The index is negative when an earlier move has dropped this key. Keys already inside the
        // box are not moved.
        if (index >= 0 && clamped != key) curve.MoveKey(index, clamped);
    }
    return curve;
}

}  // namespace lumbra::UtilityLibs
