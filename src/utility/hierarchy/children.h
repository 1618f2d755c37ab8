#pragma once

#include <string_view>
#include <vector>

#include "engine/media/renderer.h"
#include "engine/scene/transform.h"

/// The half that works on a transform's children; "utility/motion/transform_motion.h" has the other. Main thread only.
namespace lumbra::UtilityLibs::TransformExtensions {

using Transforms = std::vector<base::Handle<engine::Transform>>;

/// An absent parent has none.
[[nodiscard]] Transforms GetChildren(const base::Handle<engine::Transform>& parent);
[[nodiscard]] Transforms GetChildren(const engine::Transform& parent);
/// Each child is followed by its own descendants.
[[nodiscard]] Transforms GetChildrenRecursive(const base::Handle<engine::Transform>& parent);
[[nodiscard]] Transforms GetChildrenRecursive(const engine::Transform& parent);
/// The first of that name, in the same order.
[[nodiscard]] base::Handle<engine::Transform> FindChildRecursive(const engine::Transform& parent,
                                                                 std::string_view childName);

/// A new last child, placed where its parent is. With an empty name it keeps the engine's.
base::Handle<engine::Transform> AddChild(engine::Transform& parent, std::string_view childName);
base::Handle<engine::Transform> AddChild(engine::Transform& parent, std::string_view childName,
                                         engine::PrimitiveKind primitiveType);
/// The name may be a path, as for `Transform::FindChild`.
base::Handle<engine::Transform> FindOrAddChild(engine::Transform& parent, std::string_view childName);
base::Handle<engine::Transform> FindOrAddChild(engine::Transform& parent, std::string_view childName,
                                               engine::PrimitiveKind primitiveType);

/// By name, in dictionary order (a, B, c).
void SortChildren(engine::Transform& parent);
void SortChildrenRecursive(engine::Transform& parent);

void SetChildrenActive(engine::Transform& parent, bool value);
/// At the end of the frame while the application plays, otherwise at once.
void DestroyChildren(engine::Transform& parent);
void DestroyChildrenImmediate(engine::Transform& parent);

}  // namespace lumbra::UtilityLibs::TransformExtensions
