/*
 * Rounds, wraps and compares numbers; the conversions to int all end in TruncateToInt and so share
 * its handling of NaN and overflow.
 */
#include "engine/math/scalar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

int RoundToInt(double value) { return TruncateToInt(std::nearbyint(value)); }
int FloorToInt(double value) { return TruncateToInt(std::floor(value)); }
int CeilToInt(double value) { return TruncateToInt(std::ceil(value)); }

// Rounding down also wraps negatives: -30 in 360 becomes 330. The clamp catches rounding errors at
// both ends.
float Repeat(float value, float length) { return Clamp(value - std::floor(value / length) * length, 0.0f, length); }

float DeltaAngle(float from, float to) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it wraps to 340 and becomes
    // -20.
    const float delta = Repeat(to - from, 360);
    return delta > 180 ? delta - 360 : delta;
}

bool Approximately(float a, float b) {
    // Near zero the relative tolerance vanishes, so this floor takes over.
    constexpr float kLeast = 8 * std::numeric_limits<float>::denorm_min();
    return std::abs(a - b) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), kLeast);
}

}  // namespace engine
