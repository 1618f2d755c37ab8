/*
 * Keeps an object's placement relative to its parent and works out world values by climbing the
 * parent chain on each call, with no cache. World setters convert into the parent's space and end
 * in the local setters, which call MarkChanged when a value really differs. That marks the whole
 * subtree and raises the world's revision. Changes of parent go through MoveTo, around which
 * SetParent adds the checks, the activity refresh and the component steps.
 */
#include "engine/scene/transform.h"

#include <algorithm>

#include "base/exception.h"
#include "engine/loop/console.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

Vector3 DivideOrZero(Vector3 value, Vector3 divisor) {
    // A point on an axis flattened to 0 has no single local coordinate, so 0 stands in for an
    // infinity or NaN.
    return Zip(value, divisor, [](float a, float b) { return b == 0 ? 0 : a / b; });
}

/// How much the ancestors of a transform stretch each of its axes.
Vector3 InheritedScale(const Transform& transform) {
    const Handle<Transform> parent = transform.Parent();
    if (!parent) return Vector3::All(1);

    const Matrix4 parentToWorld = parent->LocalToWorld();
    const Quaternion rotation = transform.Rotation();
    Vector3 scale;
    for (int i = 0; i < 3; ++i) {
        Vector3 axis;
        axis[i] = 1;
        // Sends the child's axis through the parent's full matrix and measures the result along
        // the direction that rotation alone would give. With an unturned parent scaled (2, 1, 1),
        // an unturned child inherits (2, 1, 1), but one turned by 90 degrees about z inherits (1,
        // 2, 1), as its x axis now lies along the parent's y.
        scale[i] = Dot(parentToWorld.MapVector(transform.LocalRotation() * axis), rotation * axis);
    }
    return scale;
}

}  // namespace

void Transform::SetLocalPosition(Vector3 position) {
    // The exchange returns the old value, so writing an equal one leaves the changed flags and the
    // revision alone.
    if (std::exchange(_localPosition, position) != position) MarkChanged();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    // Normalized before the comparison, so that the stored value is compared with what is really
    // kept.
    const Quaternion before = std::exchange(_localRotation, Normalized(rotation));
    if (before != _localRotation) MarkChanged();
}

void Transform::SetLocalScale(Vector3 scale) {
    if (std::exchange(_localScale, scale) != scale) MarkChanged();
}

Vector3 Transform::Position() const {
    const Transform* parent = ParentOrNull();
    // LocalPosition is virtual, so world values call it instead of reading the field, which a
    // derived transform may not use.
    return parent ? parent->PointToWorld(LocalPosition()) : LocalPosition();
}

void Transform::SetPosition(Vector3 position) {
    const Transform* parent = ParentOrNull();
    // Where the parent's scale is 0 on an axis, PointToLocal gives 0, and the requested position
    // cannot be reached on it.
    SetLocalPosition(parent ? parent->PointToLocal(position) : position);
}

Quaternion Transform::Rotation() const {
    const Transform* parent = ParentOrNull();
    return parent ? parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quaternion rotation) {
    const Transform* parent = ParentOrNull();
    // The world rotation is parent * local, so the local one is the parent's inverse * world, in
    // that order.
    SetLocalRotation(parent ? parent->Rotation().Inverse() * rotation : rotation);
}

Vector3 Transform::WorldScale() const { return InheritedScale(*this) * _localScale; }

void Transform::SetWorldScale(Vector3 scale) {
    const Vector3 inherited = InheritedScale(*this);
    Vector3 local = _localScale;
    for (int axis = 0; axis < 3; ++axis) {
        // With an inherited 2 and a wanted 3 the local scale becomes 1.5. Where the inherited
        // scale is 0 no local value could help, so the old one stays.
        if (inherited[axis] != 0) local[axis] = scale[axis] / inherited[axis];
    }
    SetLocalScale(local);
}

Matrix4 Transform::LocalToParent() const {
    return Matrix4::FromPlacement(LocalPosition(), _localRotation, _localScale);
}

Matrix4 Transform::LocalToWorld() const {
    const Transform* parent = ParentOrNull();
    return parent ? parent->LocalToWorld() * LocalToParent() : LocalToParent();
}

Vector3 Transform::PointToWorld(Vector3 local) const {
    const Vector3 inParent = _localRotation * (local * _localScale) + LocalPosition();
    const Transform* parent = ParentOrNull();
    return parent ? parent->PointToWorld(inParent) : inParent;
}

Vector3 Transform::PointToLocal(Vector3 world) const {
    const Transform* parent = ParentOrNull();
    const Vector3 inParent = parent ? parent->PointToLocal(world) : world;
    // Undoes PointToWorld in reverse: the ancestors first, then position, rotation and scale.
    // Unturned at x = 10 with scale 2, a local 3 maps to 16, and (16 - 10) / 2 gives 3 again.
    return DivideOrZero(_localRotation.Inverse() * (inParent - LocalPosition()), _localScale);
}

void Transform::MarkChanged() {
    _hasChanged = true;
    const SceneObject* owner = _owner.Peek();
    if (!owner) return;
    // Objects that are not active in a scene are still marked, but do not count for the revision.
    // Moving an active parent with two active, childless children raises it by 3, so only a
    // difference between two readings has meaning.
    if (owner->_activeInScene) World::Get().NoteChange();
    for (const SceneObject* child : owner->_children) child->_transform->MarkChanged();
}

Transform* Transform::ParentOrNull() const {
    const SceneObject* owner = _owner.Peek();
    return owner && owner->_parent ? owner->_parent->_transform : nullptr;
}

Handle<Transform> Transform::Parent() const { return ParentOrNull(); }

void Transform::SetParent(const Handle<Transform>& parent, Keep keep) {
    SceneObject& owner = Owner();
    SceneObject* above = parent ? &parent->Owner() : nullptr;
    // With an unchanged parent nothing happens, not even a move to the end of the siblings.
    if (above == owner._parent || owner.IsDestroyed()) return;
    // IsBelow is true for the transform itself too, so this also stops an object from becoming its
    // own parent.
    if (above && parent->IsBelow(*this)) throw base::InvalidOperationError("An object cannot be its own ancestor.");
    if (above && above->IsDormant() != owner.IsDormant()) {
        throw base::InvalidOperationError("An object cannot move between a template and a scene.");
    }

    MoveTo(above, above ? above->_scene : owner._scene, keep);
    // Activity depends on the ancestors, so it is refreshed only once the new place is set, and
    // before the steps see it.
    owner.RefreshActivity();
    if (owner.IsDormant()) return;
    for (const auto& component : owner.FindComponentsBelow<Component>(Inactive::Include)) {
        // The list was made before the first step, and an earlier step may have destroyed a later
        // component.
        if (component) component->RunStep(&Component::OnParentChanged);
    }
}

void Transform::MoveTo(SceneObject* parent, Scene* scene, Keep keep) {
    if (keep == Keep::Local) {
        Owner().Link(parent, scene);
    } else {
        // The world values must be read before Link, while they still come from the old parent.
        // Afterwards rotation is restored before scale, because the inherited scale depends on how
        // the object is turned.
        const Vector3 position = Position();
        const Quaternion rotation = Rotation();
        const Vector3 scale = WorldScale();
        Owner().Link(parent, scene);
        SetRotation(rotation);
        SetWorldScale(scale);
        SetPosition(position);
    }
    // The setters stay silent if the local values come out the same, and a Local move calls none,
    // yet the place has changed.
    MarkChanged();
}

Transform& Transform::Root() const {
    const Transform* parent = ParentOrNull();
    return parent ? parent->Root() : GetTransform();
}

bool Transform::IsBelow(const Transform& ancestor) const {
    const Transform* parent = ParentOrNull();
    return this == &ancestor || (parent && parent->IsBelow(ancestor));
}

int Transform::ChildCount() const { return static_cast<int>(Owner()._children.size()); }

Transform& Transform::Child(int index) const {
    if (index < 0 || index >= ChildCount()) throw base::OutOfRangeError("The transform has no such child.");
    return Owner()._children[index]->GetTransform();
}

std::vector<Handle<Transform>> Transform::Children() const {
    std::vector<Handle<Transform>> children;
    for (const SceneObject* child : Owner()._children) children.emplace_back(child->_transform);
    return children;
}

Handle<Transform> Transform::FindChild(std::string_view path) const {
    const Handle<SceneObject> child = Owner().FindChild(path);
    return child ? child->_transform : nullptr;
}

int Transform::SiblingIndex() const {
    const auto* siblings = Owner().Siblings();
    return siblings ? static_cast<int>(std::ranges::find(*siblings, &Owner()) - siblings->begin()) : 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* siblings = Owner().Siblings();
    if (!siblings) return;
    std::erase(*siblings, &Owner());
    // The object is already out of the list, so the index counts the others. From A, B, C, moving
    // A to 1 gives B, A, C. INT_MAX is clamped to 2 and gives B, C, A.
    siblings->insert(siblings->begin() + Clamp(index, 0, static_cast<int>(siblings->size())), &Owner());
    World::Get().NoteChange();
}

void Transform::TearDown() {
    // Only reports, so the transform stays and its object is never without one.
    Console::Error("The transform of '" + Name() + "' can only be destroyed with its object.");
}

}  // namespace engine
