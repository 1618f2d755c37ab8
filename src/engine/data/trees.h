#pragma once

#include "engine/scene/scene_object.h"

namespace engine::data {

/// The object's component number `index` of exactly that type, which is added if there is none yet. One may be there
/// because another component requires it, or because it came with a template.
Handle<Component> EnsureComponentAt(SceneObject& object, const base::TypeInfo& type, size_t index);

/// `root` and its descendants, parents first.
[[nodiscard]] std::vector<Handle<SceneObject>> ObjectsOfTree(const SceneObject& root);

}  // namespace engine::data
