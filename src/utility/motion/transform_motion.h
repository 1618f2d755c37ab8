/*
 * Offers the calls that set, step, approach and oscillate a transform's position, angles and
 * scale, in world and in local space. They are function objects, each tied to one of the
 * quantities declared first, so the operation comes from the type and the property from the
 * quantity. The remaining functions flip a scale, turn a transform in the plane or reset it.
 */
#pragma once

#include "utility/motion/quantity.h"

/// The half that moves a transform; "utility/hierarchy/children.h" has the other. For the forms of each call, see
/// `Motion`: `TranslateTowards(transform, {3, 4, 0}, speed, InterpolationModes::Linear, Axis::XY)`.
namespace lumbra::UtilityLibs::TransformExtensions {

// `extern` is needed because a const at namespace scope would otherwise be private to each source
// file. The objects below can be constexpr only because they refer to these quantities without
// reading them, as the values are not known here.
extern const Motion::Quantity<engine::Transform> kWorldPosition, kLocalPosition, kWorldAngles, kLocalAngles,
    kWorldScale, kLocalScale;

inline constexpr Motion::Set<engine::Transform> SetPosition{kWorldPosition};
inline constexpr Motion::Step<engine::Transform> Translate{kWorldPosition};
inline constexpr Motion::Approach<engine::Transform> TranslateTowards{kWorldPosition};
inline constexpr Motion::Oscillate<engine::Transform> OscillatePosition{kWorldPosition};

// Same four operations, measured relative to the parent.
inline constexpr Motion::Set<engine::Transform> SetLocalPosition{kLocalPosition};
inline constexpr Motion::Step<engine::Transform> TranslateLocal{kLocalPosition};
inline constexpr Motion::Approach<engine::Transform> TranslateLocalTowards{kLocalPosition};
inline constexpr Motion::Oscillate<engine::Transform> OscillateLocalPosition{kLocalPosition};

// A step here is scaled by the frame time, so `Rotate` takes degrees per second.
inline constexpr Motion::Set<engine::Transform> SetEulerAngles{kWorldAngles};
inline constexpr Motion::Step<engine::Transform> Rotate{kWorldAngles};
inline constexpr Motion::Approach<engine::Transform> RotateTowards{kWorldAngles};
inline constexpr Motion::Oscillate<engine::Transform> OscillateEulerAngles{kWorldAngles};

inline constexpr Motion::Set<engine::Transform> SetLocalEulerAngles{kLocalAngles};
inline constexpr Motion::Step<engine::Transform> RotateLocal{kLocalAngles};
inline constexpr Motion::Approach<engine::Transform> RotateLocalTowards{kLocalAngles};
inline constexpr Motion::Oscillate<engine::Transform> OscillateLocalEulerAngles{kLocalAngles};

// A step of either scale is not multiplied by the frame time.
inline constexpr Motion::Set<engine::Transform> SetScale{kWorldScale};
// Since the time is left out, a call in every frame changes the scale faster at a higher frame
// rate.
inline constexpr Motion::Step<engine::Transform> Scale{kWorldScale};
inline constexpr Motion::Approach<engine::Transform> ScaleTowards{kWorldScale};
inline constexpr Motion::Oscillate<engine::Transform> OscillateScale{kWorldScale};

inline constexpr Motion::Set<engine::Transform> SetLocalScale{kLocalScale};
inline constexpr Motion::Step<engine::Transform> ScaleLocal{kLocalScale};
inline constexpr Motion::Approach<engine::Transform> ScaleLocalTowards{kLocalScale};
inline constexpr Motion::Oscillate<engine::Transform> OscillateLocalScale{kLocalScale};

// Only the axes in the mask change sign; flipping twice restores the scale.
void FlipScale(engine::Transform& transform, Axis axis = Axis::XYZ);
void FlipLocalScale(engine::Transform& transform, Axis axis = Axis::XYZ);

/// The rotation that one frame of turning the x axis towards `target`, about z, leads to.
[[nodiscard]] engine::Quaternion LookingAt2D(const engine::Transform& transform, engine::Vector3 target,
                                             float angleOffset = 0, float damping = 100);
[[nodiscard]] engine::Quaternion LookingAt2D(const engine::Transform& transform, const engine::Transform& target,
                                             float angleOffset = 0, float damping = 100);
// Turns by one frame's share, so a gradual turn needs a call in every frame. The share is frame
// time times `damping`: in a frame of 0.01 seconds, 100 gives 1, the whole turn, and 5 gives 0.05.
void LookAt2D(engine::Transform& transform, engine::Vector3 target, float angleOffset = 0, float damping = 100);
void LookAt2D(engine::Transform& transform, const engine::Transform& target, float angleOffset = 0,
              float damping = 100);

/// Puts the transform where its parent is.
void Reset(engine::Transform& transform);

}  // namespace lumbra::UtilityLibs::TransformExtensions
