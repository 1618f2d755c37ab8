#pragma once

#include <climits>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegreesToRadians = kPi / 180;
inline constexpr float kRadiansToDegrees = 180 / kPi;

/// Unlike std::clamp this is defined for any bounds: the lower one is tested first.
template <class T>
constexpr T Clamp(T value, T min, T max) {
    return value < min ? min : value > max ? max : value;
}

constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

constexpr float LerpUnclamped(float from, float to, float t) { return from + (to - from) * t; }
constexpr float Lerp(float from, float to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }

/// How far `value` lies along the way, from 0 to 1; 0 when the two ends are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

/// Cuts the fraction off. Saturates at the limits and gives 0 for NaN, where a plain cast is undefined.
constexpr int TruncateToInt(double value) {
    return value != value ? 0 : static_cast<int>(Clamp<double>(value, INT_MIN, INT_MAX));
}

/// Halves go to the even neighbour.
int RoundToInt(double value);
int FloorToInt(double value);
int CeilToInt(double value);

/// Wraps `value` into 0 to `length`.
float Repeat(float value, float length);

/// The shorter turn between two angles in degrees: above -180, up to 180.
float DeltaAngle(float from, float to);

/// Equal but for single-precision rounding.
bool Approximately(float a, float b);

}  // namespace engine
