#include "utility/hierarchy/children.h"

#include "utility/collections/naming.h"
#include "utility/motion/transform_motion.h"
#include "utility/reflection/object_extensions.h"

namespace lumbra::UtilityLibs::TransformExtensions {
namespace {

using base::Handle;
using engine::PrimitiveKind;
using engine::SceneObject;
using engine::Transform;

Handle<Transform> Adopt(Transform& parent, const Handle<SceneObject>& child, std::string_view name) {
    if (!name.empty()) child->SetName(std::string(name));
    child->GetTransform().SetParent(&parent);
    Reset(child->GetTransform());
    return &child->GetTransform();
}

/// The steps that `act` sets off may destroy the children that are still to come.
template <class Act>
void ForEachChild(const Transform& parent, Act act) {
    for (const auto& child : parent.Children()) {
        if (child) act(child->Owner());
    }
}

}  // namespace

Transforms GetChildren(const Handle<Transform>& parent) { return parent ? parent->Children() : Transforms(); }

Transforms GetChildren(const Transform& parent) { return parent.Children(); }

Transforms GetChildrenRecursive(const Handle<Transform>& parent) {
    return parent ? GetChildrenRecursive(*parent) : Transforms();
}

Transforms GetChildrenRecursive(const Transform& parent) {
    Transforms tree = parent.Owner().FindComponentsBelow<Transform>(engine::Inactive::Include);
    std::erase_if(tree, [&](const Handle<Transform>& found) { return found.Get() == &parent; });
    return tree;
}

Handle<Transform> FindChildRecursive(const Transform& parent, std::string_view childName) {
    for (const auto& descendant : GetChildrenRecursive(parent)) {
        if (descendant->Name() == childName) return descendant;
    }
    return {};
}

Handle<Transform> AddChild(Transform& parent, std::string_view childName) {
    return Adopt(parent, SceneObject::Create(), childName);
}

Handle<Transform> AddChild(Transform& parent, std::string_view childName, PrimitiveKind primitiveType) {
    return Adopt(parent, engine::CreatePrimitive(primitiveType), childName);
}

Handle<Transform> FindOrAddChild(Transform& parent, std::string_view childName) {
    const Handle<Transform> found = parent.FindChild(childName);
    return found ? found : AddChild(parent, childName);
}

Handle<Transform> FindOrAddChild(Transform& parent, std::string_view childName, PrimitiveKind primitiveType) {
    const Handle<Transform> found = parent.FindChild(childName);
    return found ? found : AddChild(parent, childName, primitiveType);
}

void SortChildren(Transform& parent) {
    Transforms children = parent.Children();
    INamableExtensions::Sort(children);
    for (const auto& child : children) child->MakeLastSibling();
}

void SortChildrenRecursive(Transform& parent) {
    SortChildren(parent);
    for (const auto& child : parent.Children()) SortChildrenRecursive(*child);
}

void SetChildrenActive(Transform& parent, bool value) {
    ForEachChild(parent, [value](SceneObject& child) { child.SetActive(value); });
}

void DestroyChildren(Transform& parent) {
    ForEachChild(parent, [](SceneObject& child) { ObjectExtensions::Remove(&child); });
}

void DestroyChildrenImmediate(Transform& parent) {
    ForEachChild(parent, [](SceneObject& child) { engine::DestroyImmediate(&child); });
}

}  // namespace lumbra::UtilityLibs::TransformExtensions
