#pragma once

#include "engine/scene/transform.h"
#include "utility/math/masked_math.h"

/// The one core of all the functions that set, step, approach and oscillate something about a component. They keep no
/// state: motion comes from calling them in every frame, or in every physics step. Main thread only.
namespace lumbra::UtilityLibs::Motion {

/// Something of three components or fewer that a `Target` has, such as a transform's position.
template <class Target>
struct Quantity {
    engine::Vector3 (*read)(const Target& target);
    /// `value` is whole, and `axis` says which of its components are new.
    void (*write)(Target& target, engine::Vector3 value, Axis axis);
    /// The time that one call stands for.
    float (*stepTime)();

    /// Angles approach their target the shorter way round.
    bool isAngle = false;
    /// A step adds its whole value, whatever the time.
    bool stepIgnoresTime = false;
    /// A step or an approach is first made into a change, which is then added.
    bool addsChange = false;
    /// An oscillation takes its phase from the transform's instance number rather than the target's.
    bool phaseFromTransform = false;
    float defaultCenter = 0;
};

/// Objects whose instance numbers lie in different thousands oscillate out of phase.
inline float PhaseOf(const engine::Object& object) {
    const int thousands = object.InstanceNumber() / 1000;
    return static_cast<float>(thousands);
}

/// What the four kinds of function share. `V` is the vector that their callers use.
template <class Target, class V>
class Function {
public:
    constexpr explicit Function(const Quantity<Target>& quantity) : _quantity(quantity) {}

protected:
    static constexpr Axis kAll = MaskedMath<V, Axis>::kAll;

    static engine::Vector3 Widened(Uniform<V> argument) { return Resized<engine::Vector3>(argument.value); }

    void Write(Target& target, engine::Vector3 value, Axis axis) const {
        _quantity.write(target, Vector3Extensions::SetValues(_quantity.read(target), value, axis), axis);
    }

    void Move(Target& target, engine::Vector3 from, engine::Vector3 to, Axis axis) const {
        Write(target, _quantity.addsChange ? from + (to - from) : to, axis);
    }

    const Quantity<Target>& _quantity;
};

/// Replaces the masked components.
template <class Target, class V = engine::Vector3>
struct Set : Function<Target, V> {
    using Function<Target, V>::Function;

    void operator()(Target& target, Uniform<V> value, Axis axis = Set::kAll) const {
        this->Write(target, this->Widened(value), axis);
    }
};

/// Adds `rate` for each second that the call stands for.
template <class Target, class V = engine::Vector3>
struct Step : Function<Target, V> {
    using Function<Target, V>::Function;

    void operator()(Target& target, Uniform<V> rate, Axis axis = Step::kAll) const {
        const Quantity<Target>& quantity = this->_quantity;
        const engine::Vector3 from = quantity.read(target);
        this->Move(target, from, from + this->Widened(rate) * (quantity.stepIgnoresTime ? 1 : quantity.stepTime()),
                   axis);
    }
};

/// Closes the share `speed` of the remaining way in a second or, when linear, moves `speed` units in a second.
template <class Target, class V = engine::Vector3>
struct Approach : Function<Target, V> {
    using Function<Target, V>::Function;

    void operator()(Target& target, Uniform<V> goal, float speed, Axis axis = Approach::kAll) const {
        (*this)(target, goal, speed, InterpolationModes::Quadratic, axis);
    }

    void operator()(Target& target, Uniform<V> goal, float speed, InterpolationModes interpolation,
                    Axis axis = Approach::kAll) const {
        using Math = Vector3Extensions;
        const bool linear = interpolation == InterpolationModes::Linear;
        if (!linear && interpolation != InterpolationModes::Quadratic) return;

        const Quantity<Target>& quantity = this->_quantity;
        const auto lerp = quantity.isAngle ? (linear ? Math::LerpAnglesLinear : Math::LerpAngles)
                                           : (linear ? Math::LerpLinear : Math::Lerp);
        const engine::Vector3 from = quantity.read(target);
        this->Move(target, from, lerp(from, this->Widened(goal), quantity.stepTime() * speed, axis), axis);
    }
};

/// Puts the masked components on a sine of game time.
template <class Target, class V = engine::Vector3>
struct Oscillate : Function<Target, V> {
    using Function<Target, V>::Function;

    void operator()(Target& target, Uniform<V> frequency, Uniform<V> amplitude, Axis axis = Oscillate::kAll) const {
        (*this)(target, frequency, amplitude, this->_quantity.defaultCenter, axis);
    }

    void operator()(Target& target, Uniform<V> frequency, Uniform<V> amplitude, Uniform<V> center,
                    Axis axis = Oscillate::kAll) const {
        const float phase = this->_quantity.phaseFromTransform ? PhaseOf(target.GetTransform()) : PhaseOf(target);
        this->Write(target,
                    Vector3Extensions::Oscillate({}, this->Widened(frequency), this->Widened(amplitude),
                                                 this->Widened(center), phase),
                    axis);
    }
};

}  // namespace lumbra::UtilityLibs::Motion
