#pragma once

#include <string_view>
#include <vector>

#include "engine/math/matrix.h"
#include "engine/scene/component.h"

namespace engine {

/// Which of an object's values stay as they are when it gets a new parent.
enum class Keep { World, Local };

/// Where a scene object stands, in space and in its tree. It is destroyed only with its object. Angles are in degrees.
class Transform : public Component {
public:
    static void Reflect(base::TypeBuilder<Transform>& type);

    /// A derived transform may work its position out from other values.
    [[nodiscard]] virtual Vector3 LocalPosition() const { return _localPosition; }
    virtual void SetLocalPosition(Vector3 position);
    [[nodiscard]] Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation);
    /// Each from 0 up to 360.
    [[nodiscard]] Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 angles) { SetLocalRotation(Quaternion::FromEuler(angles)); }
    [[nodiscard]] Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale);

    [[nodiscard]] Vector3 Position() const;
    void SetPosition(Vector3 position);
    [[nodiscard]] Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    [[nodiscard]] Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 angles) { SetRotation(Quaternion::FromEuler(angles)); }
    /// Only approximate for a turned child of an unevenly scaled parent, which is skewed.
    [[nodiscard]] Vector3 WorldScale() const;

    [[nodiscard]] Matrix4 LocalToParent() const;
    [[nodiscard]] Matrix4 LocalToWorld() const;
    [[nodiscard]] Vector3 PointToWorld(Vector3 local) const;
    /// An axis whose scale is 0 gives 0.
    [[nodiscard]] Vector3 PointToLocal(Vector3 world) const;

    /// Set whenever this transform or an ancestor changes. Only its users clear it.
    [[nodiscard]] bool HasChanged() const { return _hasChanged; }
    void SetHasChanged(bool hasChanged) { _hasChanged = hasChanged; }

    /// Absent for a root.
    [[nodiscard]] Handle<Transform> Parent() const;
    /// Makes this the last child of `parent`, in that one's scene; without a parent, a root. Throws
    /// InvalidOperationError for a parent below this transform, and between a dormant tree and a scene.
    void SetParent(const Handle<Transform>& parent, Keep keep = Keep::World);
    [[nodiscard]] Transform& Root() const;
    /// True for `ancestor` itself too.
    [[nodiscard]] bool IsBelow(const Transform& ancestor) const;

    [[nodiscard]] int ChildCount() const;
    /// Throws OutOfRangeError.
    [[nodiscard]] Transform& Child(int index) const;
    /// A copy, so the tree may change while it is walked.
    [[nodiscard]] std::vector<Handle<Transform>> Children() const;
    /// The descendant at a path such as "Panel/Title", active or not.
    [[nodiscard]] Handle<Transform> FindChild(std::string_view path) const;

    [[nodiscard]] int SiblingIndex() const;
    /// The index is clamped.
    void SetSiblingIndex(int index);
    void MakeFirstSibling() { SetSiblingIndex(0); }
    void MakeLastSibling() { SetSiblingIndex(INT_MAX); }

protected:
    /// To be called after every change of place.
    void MarkChanged();

private:
    friend class World;

    /// Null for a root.
    Transform* ParentOrNull() const;
    void SetWorldScale(Vector3 scale);
    /// Changes the place in the tree, and runs no step.
    void MoveTo(SceneObject* parent, Scene* scene, Keep keep);
    void TearDown() final;

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::All(1);
    bool _hasChanged = true;
};

}  // namespace engine
