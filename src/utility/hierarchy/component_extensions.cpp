#include "utility/hierarchy/component_extensions.h"

#include "engine/loop/console.h"
#include "engine/media/particles.h"

namespace lumbra::UtilityLibs {
namespace {

using base::Handle;
using engine::Component;
using engine::PrimitiveKind;
using engine::SceneObject;
using engine::Transform;
using Components = SceneObjectExtensions::Components;

Handle<SceneObject> OwnerOf(const Handle<Transform>& transform) { return transform ? &transform->Owner() : nullptr; }

Components ComponentsExcept(const SceneObject& object, const SceneObjectExtensions::Types& ignored) {
    Components components = object.FindComponents<Component>();
    std::erase_if(components,
                  [&](const auto& component) { return Items::IndexOf(ignored, &base::TypeOfObject(*component)) >= 0; });
    return components;
}

Components PresentOnes(Components components) {
    std::erase(components, nullptr);
    return components;
}

Handle<Component> AddCopy(SceneObject& copyTo, const Component& original) {
    const base::TypeInfo& type = base::TypeOfObject(original);
    if (dynamic_cast<const Transform*>(&original) || type.Id() != typeid(original) || !type.CanCreate()) return {};
    Handle<Component> added = copyTo.AddComponent(type);
    if (added) ObjectExtensions::Copy<Component>(added.Get(), &original);
    return added;
}

/// Whether the copy of an object has such a component without its being added.
bool ComesByItself(const Component& component) {
    return dynamic_cast<const Transform*>(&component) || (dynamic_cast<const engine::ParticleRenderer*>(&component) &&
                                                          component.FindComponent<engine::ParticleSystem>());
}

}  // namespace

template <class Node>
std::vector<Handle<SceneObject>> HierarchyExtensions<Node>::GetChildren(const Node& parent) {
    return Items::Map(parent.GetTransform().Children(), OwnerOf);
}

template <class Node>
std::vector<Handle<SceneObject>> HierarchyExtensions<Node>::GetChildrenRecursive(const Node& parent) {
    return Items::Map(TransformExtensions::GetChildrenRecursive(parent.GetTransform()), OwnerOf);
}

template <class Node>
int HierarchyExtensions<Node>::GetChildCount(const Node& parent) {
    return parent.GetTransform().ChildCount();
}

template <class Node>
Handle<SceneObject> HierarchyExtensions<Node>::GetChild(const Node& parent, int index) {
    return &parent.GetTransform().Child(index).Owner();
}

template <class Node>
Handle<SceneObject> HierarchyExtensions<Node>::FindChild(const Node& parent, std::string_view childName) {
    for (const Child& child : GetChildren(parent)) {
        if (child->Name() == childName) return child;
    }
    return {};
}

template <class Node>
Handle<SceneObject> HierarchyExtensions<Node>::FindChildRecursive(const Node& parent, std::string_view childName) {
    return OwnerOf(TransformExtensions::FindChildRecursive(parent.GetTransform(), childName));
}

template <class Node>
Handle<SceneObject> HierarchyExtensions<Node>::AddChild(Node& parent, std::string_view childName) {
    return OwnerOf(TransformExtensions::AddChild(parent.GetTransform(), childName));
}

template <class Node>
Handle<SceneObject> HierarchyExtensions<Node>::AddChild(Node& parent, std::string_view childName,
                                                        PrimitiveKind primitiveType) {
    return OwnerOf(TransformExtensions::AddChild(parent.GetTransform(), childName, primitiveType));
}

template <class Node>
Handle<SceneObject> HierarchyExtensions<Node>::FindOrAddChild(Node& parent, std::string_view childName) {
    return OwnerOf(TransformExtensions::FindOrAddChild(parent.GetTransform(), childName));
}

template <class Node>
Handle<SceneObject> HierarchyExtensions<Node>::FindOrAddChild(Node& parent, std::string_view childName,
                                                              PrimitiveKind primitiveType) {
    return OwnerOf(TransformExtensions::FindOrAddChild(parent.GetTransform(), childName, primitiveType));
}

template <class Node>
void HierarchyExtensions<Node>::SortChildren(Node& parent) {
    TransformExtensions::SortChildren(parent.GetTransform());
}

template <class Node>
void HierarchyExtensions<Node>::SortChildrenRecursive(Node& parent) {
    TransformExtensions::SortChildrenRecursive(parent.GetTransform());
}

template <class Node>
int HierarchyExtensions<Node>::GetHierarchyDepth(const Node& node) {
    int depth = 0;
    for (Handle<Transform> above = node.GetTransform().Parent(); above; above = above->Parent()) ++depth;
    return depth;
}

template <class Node>
Handle<Component> HierarchyExtensions<Node>::GetOrAddComponent(Node& target, const base::TypeInfo& componentType) {
    SceneObject& object = target.GetTransform().Owner();
    const Handle<Component> present = object.FindComponent(componentType);
    return present ? present : object.AddComponent(componentType);
}

template struct HierarchyExtensions<Component>;
template struct HierarchyExtensions<SceneObject>;

void ComponentExtensions::SetChildrenActive(Component& parent, bool value) {
    TransformExtensions::SetChildrenActive(parent.GetTransform(), value);
}

void ComponentExtensions::DestroyChildren(Component& parent) {
    TransformExtensions::DestroyChildren(parent.GetTransform());
}

Handle<Component> SceneObjectExtensions::CopyComponent(SceneObject& copyTo, const Component& copyFrom) {
    const base::TypeInfo& type = base::TypeOfObject(copyFrom);
    // Of a type that is not registered only a base is known, and that would match other components.
    Handle<Component> found = type.Id() == typeid(copyFrom) ? copyTo.FindComponent(type) : nullptr;
    if (found) {
        ObjectExtensions::Copy<Component>(found.Get(), &copyFrom);
    } else {
        engine::Console::Error("Component of type " + type.FullName() + " was not found on the SceneObject.");
    }
    return found;
}

Components SceneObjectExtensions::CopyComponents(SceneObject& copyTo, const Components& copyFrom) {
    return PresentOnes(Items::Map(copyFrom, [&](const auto& original) { return CopyComponent(copyTo, *original); }));
}

Components SceneObjectExtensions::CopyComponents(SceneObject& copyTo, const SceneObject& copyFrom,
                                                 const Types& typesToIgnore) {
    return CopyComponents(copyTo, ComponentsExcept(copyFrom, typesToIgnore));
}

Components SceneObjectExtensions::AddCopiedComponents(SceneObject& copyTo, const Components& copyFrom) {
    return Items::Map(copyFrom, [&](const auto& original) { return AddCopy(copyTo, *original); });
}

Components SceneObjectExtensions::AddCopiedComponents(SceneObject& copyTo, const SceneObject& copyFrom,
                                                      const Types& typesToIgnore) {
    Components added;
    Components broughtAlong;
    for (const auto& original : ComponentsExcept(copyFrom, typesToIgnore)) {
        if (ComesByItself(*original)) {
            broughtAlong.push_back(original);
        } else {
            added.push_back(AddCopy(copyTo, *original));
        }
    }
    // Last, when the components that bring them are there.
    CopyComponents(copyTo, broughtAlong);
    return PresentOnes(std::move(added));
}

}  // namespace lumbra::UtilityLibs
