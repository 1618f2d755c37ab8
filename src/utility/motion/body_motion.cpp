/*
 * Tells the generic motion functions how to read and write a physics body's velocity, position and
 * angles. A call reads the current value, works out a new one for the length of a physics step
 * where time matters, and writes it back whole. The function objects in the header hold references
 * to the constants defined here, while the functions for the flat body's angle build theirs on the
 * spot.
 */
#include "utility/motion/body_motion.h"

#include "engine/loop/time.h"

namespace lumbra::UtilityLibs {
namespace {

using engine::RigidBody;
using engine::RigidBody2D;
using engine::Time;
using engine::Vector3;
using Motion::Quantity;

// Velocities are widened to three components for the shared arithmetic and cut back to the body's
// own size. The mask can be ignored because the value arrives with its unmasked components already
// filled in.
template <class Body>
constexpr Quantity<Body> kBodyVelocity{
    .read = [](const Body& body) { return Resized<Vector3>(body.velocity); },
    .write = [](Body& body, Vector3 velocity, Axis) { body.velocity = Resized<decltype(body.velocity)>(velocity); },
    .stepTime = Time::FixedDelta,
    .addsChange = true};

template <class Body>
Vector3 PositionOf(const Body& body) {
    return body.GetTransform().Position();
}

template <class Body>
Vector3 AnglesOf(const Body& body) {
    return body.GetTransform().EulerAngles();
}

// Only z reaches the body, so the functions below pass a mask of z.
constexpr Quantity<RigidBody2D> kPlanarAngles{
    .read = AnglesOf,
    .write = [](RigidBody2D& body, Vector3 angles, Axis) { body.TurnTo(angles.z); },
    .stepTime = Time::FixedDelta,
    .isAngle = true};

}  // namespace

namespace RigidbodyExtensions {

// Constant initialisation lets the header's function objects be used even while other static
// objects are still being set up.
constinit const Quantity<RigidBody> kVelocity = kBodyVelocity<RigidBody>;

constinit const Quantity<RigidBody> kPosition{
    .read = PositionOf,
    .write = [](RigidBody& body, Vector3 position, Axis) { body.MoveTo(position); },
    .stepTime = Time::FixedDelta};

constinit const Quantity<RigidBody> kEulerAngles{
    .read = AnglesOf,
    .write = [](RigidBody& body, Vector3 angles, Axis) { body.TurnTo(engine::Quaternion::FromEuler(angles)); },
    .stepTime = Time::FixedDelta,
    .isAngle = true};

}  // namespace RigidbodyExtensions

namespace Rigidbody2DExtension {

constinit const Quantity<RigidBody2D> kVelocity = kBodyVelocity<RigidBody2D>;

constinit const Quantity<RigidBody2D> kPosition{
    .read = PositionOf,
    .write = [](RigidBody2D& body, Vector3 position, Axis) { body.MoveTo(position.XY()); },
    .stepTime = Time::FixedDelta,
    .phaseFromTransform = true};

void SetEulerAngles(RigidBody2D& rigidbody, float angle) { rigidbody.TurnTo(angle); }

void Rotate(RigidBody2D& rigidbody, float rotation) {
    // The number fills all components and the mask picks z. At 90 degrees a second, a step of 0.02
    // seconds turns the body by 1.8.
    Motion::Step<RigidBody2D>{kPlanarAngles}(rigidbody, rotation, Axis::Z);
}

void RotateTowards(RigidBody2D& rigidbody, float targetAngle, float speed, InterpolationModes interpolation) {
    // With 100 degrees to go, a speed of 5 and a step of 0.02 seconds, the quadratic form turns by
    // 10 degrees and the linear one by 0.1.
    Motion::Approach<RigidBody2D>{kPlanarAngles}(rigidbody, targetAngle, speed, interpolation, Axis::Z);
}

void OscillateEulerAngles(RigidBody2D& rigidbody, float frequency, float amplitude, float center) {
    Motion::Oscillate<RigidBody2D>{kPlanarAngles}(rigidbody, frequency, amplitude, center, Axis::Z);
}

}  // namespace Rigidbody2DExtension
}  // namespace lumbra::UtilityLibs
