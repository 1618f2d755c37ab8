#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

class Component;
class Scene;
class Transform;

/// Whether a search looks at objects that are inactive.
enum class Inactive { Skip, Include };

/// A named node of a scene, with a transform and any number of other components.
///
/// The engine alone owns it; handles do not. A tree that belongs to no scene is dormant: it is never active, and its
/// components get no steps. Templates are such trees. Main thread only.
class SceneObject final : public Object {
public:
    /// A new root of the active scene.
    static Handle<SceneObject> Create(std::string name = "New Scene Object");
    /// The root of a new dormant tree. It lasts until it is destroyed.
    static Handle<SceneObject> CreateDormant(std::string name);

    ~SceneObject() override;
    static void Reflect(base::TypeBuilder<SceneObject>& type);

    [[nodiscard]] bool IsKeptByHandles() const override { return false; }

    /// Absent while dormant.
    [[nodiscard]] Handle<Scene> GetScene() const;
    [[nodiscard]] bool IsDormant() const { return _scene == nullptr; }

    /// The object's own flag.
    [[nodiscard]] bool IsActive() const { return _active; }
    /// True when the object is in a scene, and it and all its ancestors have their flag set.
    [[nodiscard]] bool IsActiveInScene() const { return _activeInScene; }
    void SetActive(bool active);

    [[nodiscard]] const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    [[nodiscard]] int Layer() const { return _layer; }
    /// Throws OutOfRangeError.
    void SetLayer(int layer);

    /// The way to the object's place, parent and children.
    [[nodiscard]] Transform& GetTransform() const { return *_transform; }

    /// On an active object the creation and enable steps run inside the call.
    ///
    /// An object has one transform. Adding a derived kind replaces it, keeping its place in the tree and its local
    /// values; adding a kind that it already is gives the present one.
    template <class T>
    Handle<T> AddComponent() {
        return static_cast<T*>(Attach(std::make_shared<T>()).Peek());
    }
    /// Throws ArgumentError unless the type is a component that can be made.
    Handle<Component> AddComponent(const base::TypeInfo& type);
    /// Adds a new component that the caller has made and set up.
    Handle<Component> Attach(std::shared_ptr<Component> component);

    /// The first `T`, which is added if there is none.
    template <class T>
    Handle<T> EnsureComponent() {
        const Handle<T> present = FindComponent<T>();
        return present ? present : AddComponent<T>();
    }

    /// The transform, then the others in the order of their adding. Not to be held across a call that may change them.
    [[nodiscard]] const std::vector<std::shared_ptr<Component>>& Components() const { return _components; }

    // Every search matches derived types too, and begins with this object whether it is active or not.
    [[nodiscard]] Handle<Component> FindComponent(const base::TypeInfo& type) const;
    template <class T>
    [[nodiscard]] Handle<T> FindComponent() const {
        return First<T>(Reach::Self, Inactive::Include);
    }
    template <class T>
    [[nodiscard]] std::vector<Handle<T>> FindComponents() const {
        return All<T>(Reach::Self, Inactive::Include);
    }
    /// Parents before their children.
    template <class T>
    [[nodiscard]] Handle<T> FindComponentBelow(Inactive inactive = Inactive::Skip) const {
        return First<T>(Reach::Below, inactive);
    }
    template <class T>
    [[nodiscard]] std::vector<Handle<T>> FindComponentsBelow(Inactive inactive = Inactive::Skip) const {
        return All<T>(Reach::Below, inactive);
    }
    /// The nearest first.
    template <class T>
    [[nodiscard]] Handle<T> FindComponentAbove(Inactive inactive = Inactive::Include) const {
        return First<T>(Reach::Above, inactive);
    }
    template <class T>
    [[nodiscard]] std::vector<Handle<T>> FindComponentsAbove(Inactive inactive = Inactive::Include) const {
        return All<T>(Reach::Above, inactive);
    }

    /// The descendant at a path such as "Panel/Title", active or not.
    [[nodiscard]] Handle<SceneObject> FindChild(std::string_view path) const;

    /// Calls the registered method of that name on each component of an active object, and says whether there was any.
    /// A method without parameters is called without the argument. Its errors go to the console.
    bool Send(std::string_view method);
    bool Send(std::string_view method, const base::Value& argument);

private:
    friend class Component;
    friend class Transform;
    friend class World;

    enum class Reach { Self, Below, Above };
    using Matcher = bool (*)(const Component&);

    explicit SceneObject(std::string name);

    template <class T>
    Handle<T> First(Reach reach, Inactive inactive) const {
        return static_cast<T*>(SearchFirst(&detail::IsA<T, Component>, reach, inactive));
    }
    template <class T>
    std::vector<Handle<T>> All(Reach reach, Inactive inactive) const {
        return detail::DownCast<T>(SearchAll(&detail::IsA<T, Component>, reach, inactive));
    }
    Component* SearchFirst(Matcher matches, Reach reach, Inactive inactive) const;
    std::vector<Handle<Component>> SearchAll(Matcher matches, Reach reach, Inactive inactive) const;
    template <class Visit>
    bool VisitComponents(Reach reach, Inactive inactive, const Visit& visit) const;

    Handle<Component> ReplaceTransform(std::shared_ptr<Transform> transform);
    bool Deliver(std::string_view method, const base::Value* argument);

    /// The list that this object stands in: its parent's children or its scene's roots. Null for a dormant root.
    std::vector<SceneObject*>* Siblings() const;
    /// Makes this the last child of `parent`, or the last root of `scene`. Runs no step.
    void Link(SceneObject* parent, Scene* scene);
    /// Brings the tree's active states up to date, and adds the components that this concerns to `concerned`.
    void UpdateActiveStates(std::vector<Handle<Component>>& concerned);
    void RefreshActivity();
    /// This object and its descendants, parents first.
    std::vector<SceneObject*> Tree();
    void TearDown() override;
    /// Runs the tree's destroy steps, which may bring more components into it. False when there was none left.
    bool FinishComponents();

    std::vector<std::shared_ptr<Component>> _components;
    Transform* _transform = nullptr;
    SceneObject* _parent = nullptr;
    std::vector<SceneObject*> _children;
    Scene* _scene = nullptr;
    std::string _tag;
    int _layer = 0;
    bool _active = true;
    bool _activeInScene = false;
    bool _dying = false;
};

}  // namespace engine
