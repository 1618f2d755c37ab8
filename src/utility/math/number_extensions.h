#pragma once

namespace lumbra::UtilityLibs {

/// Signs, powers and rounding, all worked out in single precision. The power and the rounding of NaN are 0.
template <class Number>
struct NumberMath {
    /// -1 below zero, otherwise 1.
    [[nodiscard]] static int Sign(Number value) { return value < 0 ? -1 : 1; }

    [[nodiscard]] static float Pow(Number value, double power = 2);
    /// The power of the magnitude, with the sign of `value`.
    [[nodiscard]] static float PowSign(Number value, double power = 2);

    /// The nearest multiple of `step`; halves go to the even one. A step of 0 or less changes nothing.
    [[nodiscard]] static Number Round(Number value, double step = 1);
};

struct FloatExtensions : NumberMath<float> {};
struct DoubleExtensions : NumberMath<double> {};
struct IntExtensions : NumberMath<int> {};

}  // namespace lumbra::UtilityLibs
