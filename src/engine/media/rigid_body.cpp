#include "engine/media/rigid_body.h"

#include "base/reflection/type_builder.h"
#include "engine/loop/time.h"

namespace engine {

void RigidBody::Reflect(base::TypeBuilder<RigidBody>& type) {
    type.Base<Component>().Field<&RigidBody::velocity>("velocity");
}

void RigidBody::OnPhysicsStep() {
    if (!Physics::autoSimulation) return;
    Transform& transform = GetTransform();
    const Vector3 from = transform.Position();
    const Vector3 to = std::exchange(_position, {}).value_or(from + velocity * Time::FixedDelta());
    if (to != from) transform.SetPosition(to);
    if (const auto rotation = std::exchange(_rotation, {})) transform.SetRotation(*rotation);
}

void RigidBody2D::Reflect(base::TypeBuilder<RigidBody2D>& type) {
    type.Base<Component>().Field<&RigidBody2D::velocity>("velocity");
}

void RigidBody2D::OnPhysicsStep() {
    if (!Physics::autoSimulation) return;
    Transform& transform = GetTransform();
    const Vector3 place = transform.Position();
    const Vector2 from{place.x, place.y};
    const Vector2 to = std::exchange(_position, {}).value_or(from + velocity * Time::FixedDelta());
    if (to != from) transform.SetPosition({to.x, to.y, place.z});
    if (const auto angle = std::exchange(_angle, {})) transform.SetEulerAngles({0, 0, *angle});
}

}  // namespace engine
