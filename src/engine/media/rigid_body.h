#pragma once

#include <optional>

#include "engine/scene/transform.h"

namespace engine {

/// The two switches of the physics. Main thread only.
struct Physics {
    /// While it is off, bodies stand still.
    static inline bool autoSimulation = true;
    /// Only kept: bodies have no place apart from their transform's, so there is nothing to bring in step.
    static inline bool transformAutoSync = true;
};

/// Moves its object at each physics step. It meets no gravity and no other body.
class RigidBody : public Component {
public:
    static void Reflect(base::TypeBuilder<RigidBody>& type);

    Vector3 velocity;

    /// These take effect at the next step. A move takes the place of that step's velocity.
    void MoveTo(Vector3 position) { _position = position; }
    void TurnTo(Quaternion rotation) { _rotation = rotation; }

protected:
    void OnPhysicsStep() override;

private:
    std::optional<Vector3> _position;
    std::optional<Quaternion> _rotation;
};

/// A body that moves in x and y and turns about z.
class RigidBody2D : public Component {
public:
    static void Reflect(base::TypeBuilder<RigidBody2D>& type);

    Vector2 velocity;

    void MoveTo(Vector2 position) { _position = position; }
    void TurnTo(float degrees) { _angle = degrees; }

protected:
    void OnPhysicsStep() override;

private:
    std::optional<Vector2> _position;
    std::optional<float> _angle;
};

}  // namespace engine
