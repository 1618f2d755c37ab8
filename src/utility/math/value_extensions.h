#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"

namespace lumbra::UtilityLibs {

/// Bit n of a mask stands for layer n. Of a number only the low five bits count; an unknown name is passed over.
/// Main thread only.
namespace LayerMaskExtensions {

[[nodiscard]] int BitOf(int layerNumber);
[[nodiscard]] int BitOf(std::string_view layerName);

[[nodiscard]] constexpr int Inverse(int layerMask) { return ~layerMask; }

/// The layers are a list of numbers or of names.
template <class Layers>
[[nodiscard]] int AddToMask(int layerMask, const Layers& layers) {
    for (const auto& layer : layers) layerMask |= BitOf(layer);
    return layerMask;
}
template <class Layers>
[[nodiscard]] int RemoveFromMask(int layerMask, const Layers& layers) {
    return Inverse(AddToMask(Inverse(layerMask), layers));
}

/// Of the layers in the mask that have one, lowest first.
[[nodiscard]] std::vector<std::string> LayerNames(int layerMask);

}  // namespace LayerMaskExtensions

/// No result is normalised.
namespace QuaternionExtensions {

/// Rounds the components whose capital letter is in `axis`.
[[nodiscard]] engine::Quaternion Round(engine::Quaternion quaternion, double step = 1, std::string_view axis = "XYZW");
[[nodiscard]] float Magnitude(engine::Quaternion quaternion);
[[nodiscard]] engine::Quaternion ScalarMultiply(engine::Quaternion quaternion, float scalar);
[[nodiscard]] engine::Quaternion Exp(engine::Quaternion quaternion);
[[nodiscard]] engine::Quaternion Pow(engine::Quaternion quaternion, float power);

}  // namespace QuaternionExtensions

namespace RectExtensions {

[[nodiscard]] engine::Rect Round(engine::Rect rect, double step = 1);
/// Rectangles that only touch count too.
[[nodiscard]] bool Intersects(engine::Rect rect, engine::Rect otherRect);
/// The common part, whose lowest corner is cut to whole numbers; all zeros when there is none.
[[nodiscard]] engine::Rect Intersect(engine::Rect rect, engine::Rect otherRect);

}  // namespace RectExtensions

namespace AnimationCurveExtensions {

/// Moves every key into the box, keeping its tangents. A key that comes to lie at another's time is dropped.
engine::Curve& Clamp(engine::Curve& curve, float minTime, float maxTime, float minValue, float maxValue);

}  // namespace AnimationCurveExtensions
}  // namespace lumbra::UtilityLibs
