#pragma once

#include "engine/scene/scene_object.h"

namespace engine {

/// A dormant copy of `original` and all below it, with its local placement. Main thread only.
///
/// The members that data may set are copied, except the derived ones, and the after-load hooks run. A reference into
/// the tree leads to the copy; assets and objects outside it are shared. Throws InvalidOperationError for a component
/// whose type is not registered.
[[nodiscard]] Handle<SceneObject> CopyTree(const SceneObject& original);

}  // namespace engine
