#pragma once

#include "engine/media/rigid_body.h"
#include "utility/motion/quantity.h"

// For calls once in each physics step; see `Motion` for their forms. A position or a rotation is read from the
// transform and written as the body's move, which shows after the step. The goal of `AccelerateTowards` is a velocity.

namespace lumbra::UtilityLibs::RigidbodyExtensions {

extern const Motion::Quantity<engine::RigidBody> kVelocity, kPosition, kEulerAngles;

inline constexpr Motion::Set<engine::RigidBody> SetVelocity{kVelocity};
inline constexpr Motion::Step<engine::RigidBody> Accelerate{kVelocity};
inline constexpr Motion::Approach<engine::RigidBody> AccelerateTowards{kVelocity};
inline constexpr Motion::Oscillate<engine::RigidBody> OscillateVelocity{kVelocity};

inline constexpr Motion::Set<engine::RigidBody> SetPosition{kPosition};
inline constexpr Motion::Step<engine::RigidBody> Translate{kPosition};
inline constexpr Motion::Approach<engine::RigidBody> TranslateTowards{kPosition};
inline constexpr Motion::Oscillate<engine::RigidBody> OscillatePosition{kPosition};

inline constexpr Motion::Set<engine::RigidBody> SetEulerAngles{kEulerAngles};
inline constexpr Motion::Step<engine::RigidBody> Rotate{kEulerAngles};
inline constexpr Motion::Approach<engine::RigidBody> RotateTowards{kEulerAngles};
inline constexpr Motion::Oscillate<engine::RigidBody> OscillateEulerAngles{kEulerAngles};

}  // namespace lumbra::UtilityLibs::RigidbodyExtensions

namespace lumbra::UtilityLibs::Rigidbody2DExtension {

extern const Motion::Quantity<engine::RigidBody2D> kVelocity, kPosition;

inline constexpr Motion::Set<engine::RigidBody2D, engine::Vector2> SetVelocity{kVelocity};
inline constexpr Motion::Step<engine::RigidBody2D, engine::Vector2> Accelerate{kVelocity};
inline constexpr Motion::Approach<engine::RigidBody2D, engine::Vector2> AccelerateTowards{kVelocity};
inline constexpr Motion::Oscillate<engine::RigidBody2D, engine::Vector2> OscillateVelocity{kVelocity};

inline constexpr Motion::Set<engine::RigidBody2D, engine::Vector2> SetPosition{kPosition};
inline constexpr Motion::Step<engine::RigidBody2D, engine::Vector2> Translate{kPosition};
inline constexpr Motion::Approach<engine::RigidBody2D, engine::Vector2> TranslateTowards{kPosition};
inline constexpr Motion::Oscillate<engine::RigidBody2D, engine::Vector2> OscillatePosition{kPosition};

// The one angle is that about z.
void SetEulerAngles(engine::RigidBody2D& rigidbody, float angle);
void Rotate(engine::RigidBody2D& rigidbody, float rotation);
void RotateTowards(engine::RigidBody2D& rigidbody, float targetAngle, float speed,
                   InterpolationModes interpolation = InterpolationModes::Quadratic);
void OscillateEulerAngles(engine::RigidBody2D& rigidbody, float frequency, float amplitude, float center = 0);

}  // namespace lumbra::UtilityLibs::Rigidbody2DExtension
