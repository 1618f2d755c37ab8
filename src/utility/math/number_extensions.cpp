/*
 * Raises numbers to powers and rounds them to multiples of a step, for the three number types
 * instantiated at the end. Both kinds of power share one helper, which takes care of NaN.
 */
#include "utility/math/number_extensions.h"

#include <cmath>
#include <type_traits>

#include "engine/math/scalar.h"

namespace lumbra::UtilityLibs {
namespace {

float Power(float base, double power) {
    if (std::isnan(base)) return 0;
    return power == 2 ? base * base : std::pow(base, static_cast<float>(power));
}

}  // namespace

template <class Number>
float NumberMath<Number>::Pow(Number value, double power) {
    return Power(static_cast<float>(value), power);
}

template <class Number>
float NumberMath<Number>::PowSign(Number value, double power) {
    // Taking the magnitude first allows fractional powers of negative numbers: -4 to the power 0.5
    // gives -2, where `Pow` gives NaN.
    return Power(std::abs(static_cast<float>(value)), power) * static_cast<float>(Sign(value));
}

template <class Number>
Number NumberMath<Number>::Round(Number value, double step) {
    if (std::isnan(value)) return 0;
    if (step <= 0) return value;
    const double stepsPerUnit = 1 / step;
    // 0.25 with a step of 0.1 makes 2.5 steps, which go to the even 2 and give 0.2.
    const double steps = std::nearbyint(static_cast<float>(value * stepsPerUnit));
    if constexpr (std::is_integral_v<Number>) {
        // The quotient can fall just short of the multiple, and cutting its fraction off would then lose a whole one.
        return engine::TruncateToInt(steps * step);
    } else {
        return static_cast<Number>(steps / stepsPerUnit);
    }
}

template struct NumberMath<float>;
template struct NumberMath<double>;
template struct NumberMath<int>;

}  // namespace lumbra::UtilityLibs
