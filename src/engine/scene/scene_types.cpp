/*
 * Describes the scene classes to the reflection system. Each Reflect function lists a class's
 * properties under string names, as a getter with or without a setter, and RegisterSceneTypes
 * enters the classes under their full names. No values are held here: the listed accessors are the
 * classes' own.
 */
#include "engine/scene/scene_types.h"

#include "base/reflection/type_builder.h"
#include "engine/scene/transform.h"

namespace engine {

void Object::Reflect(base::TypeBuilder<Object>& type) {
    type.Property<&Object::Name, &Object::SetName>("name", base::kDerived)
        .Property<&Object::GetHideFlags, &Object::SetHideFlags>("hideFlags");
}

void SceneObject::Reflect(base::TypeBuilder<SceneObject>& type) {
    type.Base<Object>()
        .Property<&SceneObject::IsActive, &SceneObject::SetActive>("active")
        .Property<&SceneObject::Tag, &SceneObject::SetTag>("tag")
        .Property<&SceneObject::Layer, &SceneObject::SetLayer>("layer")
        .Property<&SceneObject::GetTransform>("transform")
        .Method<&SceneObject::SetActive>("SetActive");
}

void Component::Reflect(base::TypeBuilder<Component>& type) {
    type.Base<Object>()
        .Property<&Component::IsEnabled, &Component::SetEnabled>("enabled")
        .Property<&Component::Tag, &Component::SetTag>("tag", base::kDerived)
        .Property<&Component::Owner>("sceneObject")
        .Property<&Component::GetTransform>("transform");
}

void Transform::Reflect(base::TypeBuilder<Transform>& type) {
    // The stored state is the local position, rotation and scale. The four entries marked kDerived
    // are worked out from it, and their setters end in SetLocalPosition or SetLocalRotation, so
    // after writing both a world value and its local one, the later write stands. The parent has
    // no setter here, because SetParent can throw and runs component steps.
    type.Base<Component>()
        .Property<&Transform::Position, &Transform::SetPosition>("position", base::kDerived)
        .Property<&Transform::Rotation, &Transform::SetRotation>("rotation", base::kDerived)
        .Property<&Transform::EulerAngles, &Transform::SetEulerAngles>("eulerAngles", base::kDerived)
        .Property<&Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles>("localEulerAngles", base::kDerived)
        .Property<&Transform::LocalPosition, &Transform::SetLocalPosition>("localPosition")
        .Property<&Transform::LocalRotation, &Transform::SetLocalRotation>("localRotation")
        .Property<&Transform::LocalScale, &Transform::SetLocalScale>("localScale")
        .Property<&Transform::WorldScale>("worldScale")
        .Property<&Transform::Parent>("parent")
        .Property<&Transform::ChildCount>("childCount");
}

void RegisterSceneTypes() {
    // A base comes before the types that name it in Base: Object first, Transform last.
    base::Register<Object>("Engine.Object");
    base::Register<SceneObject>("Engine.SceneObject");
    base::Register<Component>("Engine.Component");
    base::Register<Transform>("Engine.Transform");
}

}  // namespace engine
