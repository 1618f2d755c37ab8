#pragma once

#include <string_view>
#include <vector>

#include "utility/collections/items.h"
#include "utility/hierarchy/children.h"
#include "utility/reflection/object_extensions.h"

namespace lumbra::UtilityLibs {

/// What components and scene objects both offer. The functions on children are those of `TransformExtensions`, with
/// scene objects for results. Main thread only.
template <class Node>
struct HierarchyExtensions {
    using Child = base::Handle<engine::SceneObject>;

    [[nodiscard]] static std::vector<Child> GetChildren(const Node& parent);
    [[nodiscard]] static std::vector<Child> GetChildrenRecursive(const Node& parent);
    [[nodiscard]] static int GetChildCount(const Node& parent);
    /// Throws OutOfRangeError.
    [[nodiscard]] static Child GetChild(const Node& parent, int index);
    /// A direct child; the name is no path.
    [[nodiscard]] static Child FindChild(const Node& parent, std::string_view childName);
    [[nodiscard]] static Child FindChildRecursive(const Node& parent, std::string_view childName);
    static Child AddChild(Node& parent, std::string_view childName);
    static Child AddChild(Node& parent, std::string_view childName, engine::PrimitiveKind primitiveType);
    static Child FindOrAddChild(Node& parent, std::string_view childName);
    static Child FindOrAddChild(Node& parent, std::string_view childName, engine::PrimitiveKind primitiveType);
    static void SortChildren(Node& parent);
    static void SortChildrenRecursive(Node& parent);
    /// The number of ancestors.
    [[nodiscard]] static int GetHierarchyDepth(const Node& node);

    static base::Handle<engine::Component> GetOrAddComponent(Node& target, const base::TypeInfo& componentType);
    template <class T>
    static base::Handle<T> GetOrAddComponent(Node& target) {
        return target.GetTransform().Owner().template EnsureComponent<T>();
    }

    template <class T>
    static void RemoveComponent(Node& target) {
        if (const auto component = target.template FindComponent<T>()) ObjectExtensions::Remove(component);
    }

    /// The `T` of each entry, absent where it has none.
    template <class T, std::derived_from<Node> Entry>
    [[nodiscard]] static std::vector<base::Handle<T>> GetComponents(const std::vector<base::Handle<Entry>>& entries) {
        return Items::Map(entries, [](const auto& entry) { return entry->template FindComponent<T>(); });
    }

    /// The first of the nearest. What is a million units away or more is not found.
    template <class T>
    [[nodiscard]] static base::Handle<T> GetClosest(const Node& source, const std::vector<base::Handle<T>>& targets) {
        base::Handle<T> closest;
        float least = 1'000'000;
        for (const auto& target : targets) {
            const float distance = Distance(source.GetTransform().Position(), target->GetTransform().Position());
            if (!(distance < least)) continue;
            closest = target;
            least = distance;
        }
        return closest;
    }
};

struct ComponentExtensions : HierarchyExtensions<engine::Component> {
    static void SetChildrenActive(engine::Component& parent, bool value);
    static void DestroyChildren(engine::Component& parent);

    template <class T>
    static base::Handle<T> AddComponent(engine::Component& component) {
        return component.Owner().AddComponent<T>();
    }
};

/// Members are copied as by `ObjectExtensions::Copy`, so the types must be registered. `typesToIgnore` lists exact
/// types.
struct SceneObjectExtensions : HierarchyExtensions<engine::SceneObject> {
    using Components = std::vector<base::Handle<engine::Component>>;
    using Types = std::vector<const base::TypeInfo*>;

    /// Fills the component of the same type that `copyTo` has. Without one, the result is absent and the console says
    /// so.
    static base::Handle<engine::Component> CopyComponent(engine::SceneObject& copyTo,
                                                         const engine::Component& copyFrom);
    /// These return the components that were filled.
    static Components CopyComponents(engine::SceneObject& copyTo, const Components& copyFrom);
    static Components CopyComponents(engine::SceneObject& copyTo, const engine::SceneObject& copyFrom,
                                     const Types& typesToIgnore = {});

    template <class T>
    static base::Handle<T> AddCopiedComponent(engine::SceneObject& copyTo, const T& copyFrom) {
        const base::Handle<T> added = copyTo.AddComponent<T>();
        if (added) ObjectExtensions::Copy<T>(added.Get(), &copyFrom);
        return added;
    }
    /// One result for each entry, absent where none could be added, as for a transform.
    static Components AddCopiedComponents(engine::SceneObject& copyTo, const Components& copyFrom);
    /// Returns the added components. The transform, and a particle system's renderer, are copied onto those of
    /// `copyTo`.
    static Components AddCopiedComponents(engine::SceneObject& copyTo, const engine::SceneObject& copyFrom,
                                          const Types& typesToIgnore = {});
};

}  // namespace lumbra::UtilityLibs
