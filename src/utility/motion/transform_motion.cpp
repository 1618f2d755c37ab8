/*
 * Supplies what the header's function objects work with, and carries out the flips, the turning in
 * the plane and the reset. Each quantity joins a reader, a writer and the frame clock, so that one
 * set of generic operations serves positions, angles and scales. World scale alone needs a writer
 * of its own, because it has to be turned into a local scale first. The flips go back through the
 * header's objects and so end in these same writers.
 */
#include "utility/motion/transform_motion.h"

#include <cmath>

#include "engine/loop/time.h"
#include "utility/math/enum_extensions.h"

namespace lumbra::UtilityLibs::TransformExtensions {
namespace {

using engine::Quaternion;
using engine::Time;
using engine::Transform;
using engine::Vector3;
using Quantity = Motion::Quantity<Transform>;

// Makes a plain function out of a member function. The getter is a template argument, so nothing
// has to be stored beside the function pointer.
template <auto Getter>
Vector3 Read(const Transform& transform) {
    return (transform.*Getter)();
}

// Sets all three components whatever the axis, so those outside the mask must already hold their
// current values in `value`.
template <auto Setter>
void Write(Transform& transform, Vector3 value, Axis) {
    (transform.*Setter)(value);
}

// Axes outside the mask keep their exact local scale.
void WriteWorldScale(Transform& transform, Vector3 wanted, Axis axis) {
    const Vector3 world = transform.WorldScale();
    const Vector3 inherited = transform.Parent() ? transform.Parent()->WorldScale() : Vector3::All(1);
    Vector3 local = transform.LocalScale();
    for (int i = 0; i < 3; ++i) {
        if (!EnumExtensions::Contains(axis, static_cast<Axis>(1 << i))) continue;
        if (world[i] != 0) {
            // The ratio of local to world scale stands for all that the parents contribute: local
            // 2, world 6 and wanted 3 give 2 / 6 * 3 = 1.
            local[i] = local[i] / world[i] * wanted[i];
        } else if (inherited[i] != 0) {
            // An object that grows from nothing has no ratio of its own to go by.
            local[i] = wanted[i] / inherited[i];
        }
    }
    transform.SetLocalScale(local);
}

}  // namespace

// `Time::Delta` is handed over as a function, not as a number, so the time can be asked for at
// each use. `constinit` has the quantities ready before any dynamic initialisation runs.
constinit const Quantity kWorldPosition{Read<&Transform::Position>, Write<&Transform::SetPosition>, Time::Delta};
constinit const Quantity kLocalPosition{Read<&Transform::LocalPosition>, Write<&Transform::SetLocalPosition>,
                                        Time::Delta};
constinit const Quantity kWorldAngles{.read = Read<&Transform::EulerAngles>,
                                      .write = Write<&Transform::SetEulerAngles>,
                                      .stepTime = Time::Delta,
                                      .isAngle = true};
constinit const Quantity kLocalAngles{.read = Read<&Transform::LocalEulerAngles>,
                                      .write = Write<&Transform::SetLocalEulerAngles>,
                                      .stepTime = Time::Delta,
                                      .isAngle = true,
                                      .defaultCenter = 1};
constinit const Quantity kWorldScale{.read = Read<&Transform::WorldScale>,
                                     .write = WriteWorldScale,
                                     .stepTime = Time::Delta,
                                     .stepIgnoresTime = true,
                                     .defaultCenter = 1};
constinit const Quantity kLocalScale{.read = Read<&Transform::LocalScale>,
                                     .write = Write<&Transform::SetLocalScale>,
                                     .stepTime = Time::Delta,
                                     .stepIgnoresTime = true,
                                     .defaultCenter = 1};

// For a local 2 under a parent at 3, world 6 becomes -6 and the writer arrives at a local -2.
void FlipScale(Transform& transform, Axis axis) { SetScale(transform, -transform.WorldScale(), axis); }

void FlipLocalScale(Transform& transform, Axis axis) { SetLocalScale(transform, -transform.LocalScale(), axis); }

Quaternion LookingAt2D(const Transform& transform, Vector3 target, float angleOffset, float damping) {
    const Vector3 direction = Normalized(target - transform.Position());
    // A target up and to the right by equal amounts lies at 45 degrees; an offset of -90 makes
    // that -45, which suits a picture drawn facing up. Depth has no influence, since normalising
    // scales x and y alike.
    const float angle = std::atan2(direction.y, direction.x) * engine::kRadiansToDegrees + angleOffset;
    // The goal is a pure turn about z, so a tilt about x or y is blended away as well.
    return Lerp(transform.Rotation(), Quaternion::FromAngleAxis(angle, {0, 0, 1}), Time::Delta() * damping);
}

Quaternion LookingAt2D(const Transform& transform, const Transform& target, float angleOffset, float damping) {
    return LookingAt2D(transform, target.Position(), angleOffset, damping);
}

void LookAt2D(Transform& transform, Vector3 target, float angleOffset, float damping) {
    transform.SetRotation(LookingAt2D(transform, target, angleOffset, damping));
}

void LookAt2D(Transform& transform, const Transform& target, float angleOffset, float damping) {
    LookAt2D(transform, target.Position(), angleOffset, damping);
}

// Works on local values, so the parent's own rotation and scale still show in the world.
void Reset(Transform& transform) {
    transform.SetLocalPosition({});
    transform.SetLocalRotation({});
    transform.SetLocalScale(Vector3::All(1));
}

}  // namespace lumbra::UtilityLibs::TransformExtensions
