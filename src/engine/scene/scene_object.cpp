/*
 * Builds trees of scene objects, keeps their active states in line with their ancestors, and takes
 * the trees apart. An object begins dormant with a transform as its first component, and can
 * become active once Link has given it a scene and RefreshActivity has run. A change of activity
 * goes in two phases: the flags of the whole tree are settled first, and then the components
 * concerned are handed to Component::Reconcile, because steps may change the tree again. TearDown
 * runs the destroy steps while the tree is still linked, and cuts the links afterwards.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>

#include "base/exception.h"
#include "base/reflection/type_info.h"
#include "engine/scene/layers.h"
#include "engine/scene/messages.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {

SceneObject::SceneObject(std::string name) : Object(std::move(name)) {}

SceneObject::~SceneObject() = default;

Handle<SceneObject> SceneObject::Create(std::string name) {
    Handle<SceneObject> object = CreateDormant(std::move(name));
    // Linked before the refresh, since an object without a parent counts as active only if it has
    // a scene.
    object->Link(nullptr, &World::Get().ActiveScene());
    object->RefreshActivity();
    return object;
}

Handle<SceneObject> SceneObject::CreateDormant(std::string name) {
    const std::shared_ptr<SceneObject> object(new SceneObject(std::move(name)));
    auto transform = std::make_shared<Transform>();
    transform->_owner = object;
    object->_transform = transform.get();
    // The transform has to be at the front, where ReplaceTransform exchanges it.
    object->_components.push_back(std::move(transform));
    // Without this the object would end with the local pointer, as handles do not keep it alive.
    World::Get().Own(object);
    return object;
}

Handle<Scene> SceneObject::GetScene() const { return _scene; }

void SceneObject::SetActive(bool active) {
    if (_active == active) return;
    _active = active;
    RefreshActivity();
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::kCount) throw base::OutOfRangeError("A layer is a number from 0 to 31.");
    _layer = layer;
}

Handle<Component> SceneObject::AddComponent(const base::TypeInfo& type) {
    const base::Value made = type.IsObject() && type.CanCreate() ? type.Create() : base::Value();
    auto* component = dynamic_cast<Component*>(made.GetObject());
    if (!component) throw base::ArgumentError(type.FullName() + " is not a component that can be added.");
    // Shares ownership with the made object while pointing at its Component part.
    return Attach(std::shared_ptr<Component>(made.As<std::shared_ptr<base::Object>>(), component));
}

Handle<Component> SceneObject::Attach(std::shared_ptr<Component> component) {
    if (IsDestroyed()) throw base::NullReferenceError("The object has been destroyed.");
    if (!component || component->_owner.Identity()) throw base::ArgumentError("Only a new component can be added.");
    if (auto transform = std::dynamic_pointer_cast<Transform>(component)) return ReplaceTransform(std::move(transform));

    component->_owner = this;
    // Components added here come before this one in the list, and go through their own creation
    // first.
    component->AddRequiredComponents(*this);
    _components.push_back(component);
    component->CreateIfDue();
    component->UpdateRunning();
    return component;
}

// Parent and children are held by the object, so the place in the tree needs no copying; only the
// local values are carried over.
Handle<Component> SceneObject::ReplaceTransform(std::shared_ptr<Transform> transform) {
    Transform& old = *_transform;
    const Transform& fresh = *transform;
    // A plain Transform, or one of the class already present, brings nothing new, so it is dropped
    // and the present one returned.
    if (typeid(fresh) == typeid(Transform) || typeid(fresh) == typeid(old)) return &old;

    const Vector3 position = old.LocalPosition();
    old.Finish();
    transform->_owner = this;
    _transform = transform.get();
    old.MarkDestroyed();
    // The world takes over the old transform, which is still read below.
    World::Get().Bury(std::exchange(_components.front(), transform));

    transform->SetLocalRotation(old.LocalRotation());
    transform->SetLocalScale(old.LocalScale());
    // An object that was never moved starts where the new kind of transform has its own origin.
    if (position != Vector3{}) transform->SetLocalPosition(position);
    // Whether a template is in use is told from the handles to it, so none may linger among the dead.
    if (IsDormant()) old._owner.Reset();
    transform->CreateIfDue();
    transform->UpdateRunning();
    return transform;
}

Handle<Component> SceneObject::FindComponent(const base::TypeInfo& type) const {
    for (const auto& component : _components) {
        if (type.Describes(*component)) return component;
    }
    return {};
}

/// True as soon as `visit` returns true.
template <class Visit>
bool SceneObject::VisitComponents(Reach reach, Inactive inactive, const Visit& visit) const {
    const auto visitOwn = [&](const SceneObject& object) {
        return std::ranges::any_of(object._components, [&](const auto& component) { return visit(*component); });
    };
    if (visitOwn(*this)) return true;

    const bool all = inactive == Inactive::Include;
    if (reach == Reach::Above) {
        for (const SceneObject* above = _parent; above; above = above->_parent) {
            if ((all || above->_activeInScene) && visitOwn(*above)) return true;
        }
    } else if (reach == Reach::Below) {
        for (const SceneObject* child : _children) {
            // Goes by the child's own flag, so that skipping also works within a dormant tree,
            // where `_activeInScene` is false. An inactive child hides its whole subtree, while an
            // inactive ancestor above is passed over and the walk goes on.
            if ((all || child->_active) && child->VisitComponents(reach, inactive, visit)) return true;
        }
    }
    return false;
}

Component* SceneObject::SearchFirst(Matcher matches, Reach reach, Inactive inactive) const {
    Component* found = nullptr;
    VisitComponents(reach, inactive, [&](Component& component) {
        if (matches(component)) found = &component;
        return found != nullptr;
    });
    return found;
}

// Gathers handles before anything is done with them, because running steps inside the visit could
// change the lists being walked.
std::vector<Handle<Component>> SceneObject::SearchAll(Matcher matches, Reach reach, Inactive inactive) const {
    std::vector<Handle<Component>> found;
    VisitComponents(reach, inactive, [&](Component& component) {
        if (!component.IsDestroyed() && matches(component)) found.emplace_back(&component);
        return false;
    });
    return found;
}

Handle<SceneObject> SceneObject::FindChild(std::string_view path) const {
    const size_t slash = path.find('/');
    for (SceneObject* child : _children) {
        if (child->Name() != path.substr(0, slash)) continue;
        if (slash == path.npos) return child;
        // Siblings may share a name, so a failed match does not end the search: of two children
        // called "Panel", the second is tried for "Panel/Title" when the first has no "Title".
        if (auto found = child->FindChild(path.substr(slash + 1))) return found;
    }
    return {};
}

bool SceneObject::Send(std::string_view method) { return Deliver(method, nullptr); }

bool SceneObject::Send(std::string_view method, const base::Value& argument) { return Deliver(method, &argument); }

bool SceneObject::Deliver(std::string_view method, const base::Value* argument) {
    bool received = false;
    for (const auto& component : FindComponents<Component>()) {
        // Both are checked again for each component, as a method called earlier may have
        // deactivated the object or destroyed a later component.
        if (_activeInScene && component) received |= CallByName(*component, method, argument);
    }
    return received;
}

std::vector<SceneObject*>* SceneObject::Siblings() const {
    return _parent ? &_parent->_children : _scene ? &_scene->_roots : nullptr;
}

void SceneObject::Link(SceneObject* parent, Scene* scene) {
    // Must come first, since the old list is found through `_parent` and `_scene`, which are
    // overwritten below. Linking to the same parent again moves the object to the end of its list.
    if (auto* siblings = Siblings()) std::erase(*siblings, this);
    if (_scene || scene) World::Get().NoteChange();
    _parent = parent;
    // Descendants hold the scene pointer too, but a move within one scene leaves it as it is and
    // saves the walk.
    if (_scene != scene) {
        for (SceneObject* object : Tree()) object->_scene = scene;
    }
    if (auto* siblings = Siblings()) siblings->push_back(this);
}

void SceneObject::UpdateActiveStates(std::vector<Handle<Component>>& concerned) {
    const bool active = _active && !_dying && (_parent ? _parent->_activeInScene : _scene != nullptr);
    // Descendants depend on this object through `_activeInScene` alone, so an unchanged value ends
    // the descent. When a parent is switched on, a child whose own flag is off stays inactive, and
    // nothing below it is visited.
    if (active == _activeInScene) return;
    _activeInScene = active;
    World::Get().NoteChange();
    concerned.insert(concerned.end(), _components.begin(), _components.end());
    for (SceneObject* child : _children) child->UpdateActiveStates(concerned);
}

void SceneObject::RefreshActivity() {
    std::vector<Handle<Component>> concerned;
    UpdateActiveStates(concerned);
    Component::Reconcile(concerned);
}

std::vector<SceneObject*> SceneObject::Tree() {
    std::vector<SceneObject*> tree;
    for (std::vector<SceneObject*> waiting{this}; !waiting.empty();) {
        const SceneObject* next = tree.emplace_back(waiting.back());
        waiting.pop_back();
        // Pushed in reverse, so that the first child is taken next: a root with children A and B,
        // where A has a child C, gives root, A, C, B.
        waiting.insert(waiting.end(), next->_children.rbegin(), next->_children.rend());
    }
    return tree;
}

void SceneObject::TearDown() {
    // A destroy step may ask to destroy this object again, and that call ends here.
    if (_dying) return;
    // Set before the refresh, which then counts the object and all below it as inactive.
    _dying = true;
    RefreshActivity();
    while (FinishComponents()) {
    }
    // One of the steps may have destroyed an ancestor, and this tree with it.
    if (IsDestroyed()) return;

    Link(nullptr, nullptr);
    // Tree returns a list of its own, so clearing `_children` on the way does not cut the walk
    // short.
    for (SceneObject* object : Tree()) {
        for (const auto& component : object->_components) component->MarkDestroyed();
        object->MarkDestroyed();
        object->_parent = nullptr;
        object->_children.clear();
        World::Get().Disown(*object);
    }
}

bool SceneObject::FinishComponents() {
    // A snapshot: components that the steps add are left for the next round. Since finding any
    // gives true, TearDown stops only after a round that found none.
    const auto unfinished = SearchAll([](const Component& c) { return !c._finished; }, Reach::Below, Inactive::Include);
    for (const auto& component : unfinished) {
        // An earlier step may have moved the object to safety.
        if (component && component->GetTransform().IsBelow(*_transform)) component->Finish();
    }
    return !unfinished.empty();
}

}  // namespace engine
