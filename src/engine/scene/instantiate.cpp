/*
 * Makes deep copies of object trees and places them under a parent or in the active scene. The
 * copy is built dormant and given its transform values before it is placed, so that the first
 * steps find it complete.
 */
#include "engine/scene/instantiate.h"

#include <algorithm>

#include "engine/data/copy.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

/// A dormant copy that stands where the original does, as far as `keep` cares.
Handle<SceneObject> Copy(const SceneObject& original, Keep keep) {
    Handle<SceneObject> copy = CopyTree(original);
    // A root's local values are its world values, so an original without a parent needs no change.
    // One at local 2 under an unscaled, unrotated parent at 10 has its copy set to 12.
    if (const Transform& place = original.GetTransform(); keep == Keep::World && place.Parent()) {
        copy->GetTransform().SetLocalPosition(place.Position());
        copy->GetTransform().SetLocalRotation(place.Rotation());
        copy->GetTransform().SetLocalScale(place.WorldScale());
    }
    return copy;
}

}  // namespace

Handle<SceneObject> Instantiate(const Handle<SceneObject>& original, const Handle<Transform>& parent, Keep keep) {
    if (!original) return {};
    Handle<SceneObject> copy = Copy(*original, keep);
    World::Get().Place(*copy, parent, keep);
    return copy;
}

Handle<Component> detail::InstantiateComponent(const Handle<Component>& original, const Handle<Transform>& parent,
                                               Keep keep) {
    if (!original) return {};
    const auto& components = original->Owner().Components();
    // The component is found again by its position, which relies on CopyTree keeping the order of
    // components.
    const auto index = std::find(components.begin(), components.end(), original->Pin()) - components.begin();

    const Handle<SceneObject> copy = Copy(original->Owner(), keep);
    // Taken before the first steps, which may add and remove components.
    Handle<Component> component = copy->Components().at(index);
    World::Get().Place(*copy, parent, keep);
    return component;
}

}  // namespace engine
