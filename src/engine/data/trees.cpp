/*
 * Finds or adds components by exact type and position, and lists a tree's objects by way of their
 * transforms, inactive ones included.
 */
#include "engine/data/trees.h"

#include "base/reflection/type_info.h"
#include "engine/scene/transform.h"

namespace engine::data {

Handle<Component> EnsureComponentAt(SceneObject& object, const base::TypeInfo& type, size_t index) {
    for (const auto& component : object.Components()) {
        const Component& present = *component;
        // `index` drops only at a match, so 1 passes over the first match and returns the second.
        if (typeid(present) == type.Id() && index-- == 0) return component;
    }
    return object.AddComponent(type);
}

std::vector<Handle<SceneObject>> ObjectsOfTree(const SceneObject& root) {
    std::vector<Handle<SceneObject>> objects;
    for (const auto& transform : root.FindComponentsBelow<Transform>(Inactive::Include)) {
        objects.emplace_back(&transform->Owner());
    }
    return objects;
}

}  // namespace engine::data
