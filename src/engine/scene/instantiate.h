#pragma once

#include <concepts>

#include "engine/scene/transform.h"

namespace engine {

namespace detail {
Handle<Component> InstantiateComponent(const Handle<Component>& original, const Handle<Transform>& parent, Keep keep);
}

/// A deep copy of a template or of any other tree, as the last child of `parent` or else as a root of the active
/// scene. References within the tree lead to their copies. The creation and enable steps have run when this returns.
/// Absent for an absent original.
Handle<SceneObject> Instantiate(const Handle<SceneObject>& original, const Handle<Transform>& parent = {},
                                Keep keep = Keep::Local);

/// Copies the component's whole object, and returns the copy of the component.
template <std::derived_from<Component> T>
Handle<T> Instantiate(const Handle<T>& original, const Handle<Transform>& parent = {}, Keep keep = Keep::Local) {
    return detail::InstantiateComponent(original, parent, keep).template As<T>();
}

}  // namespace engine
