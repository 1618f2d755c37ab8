#pragma once

#include <deque>

#include "engine/media/renderer.h"

namespace engine {

enum class ParticleValueMode { Constant, Curve, TwoCurves, TwoConstants };
ENUM_NAMES(ParticleValueMode, Constant, Curve, TwoCurves, TwoConstants)

/// A value that each particle is born with. Curves are not kept, only the fact that one is used.
struct ParticleValue {
    ParticleValueMode mode = ParticleValueMode::Constant;
    float constant = 0;
    float min = 0;
    float max = 0;

    bool operator==(const ParticleValue&) const = default;
    static void Reflect(base::TypeBuilder<ParticleValue>& type);
};

enum class ParticleShape { Billboard, Stretch, HorizontalBillboard, VerticalBillboard, Mesh, None };
ENUM_NAMES(ParticleShape, Billboard, Stretch, HorizontalBillboard, VerticalBillboard, Mesh, None)

enum class ParticleAlignment { View, World, Local, Facing, Velocity };
ENUM_NAMES(ParticleAlignment, View, World, Local, Facing, Velocity)

/// How the particles of the system on its object would be shown.
class ParticleRenderer : public Renderer {
public:
    ParticleShape shape = ParticleShape::Billboard;
    ParticleAlignment alignment = ParticleAlignment::View;
    /// The length of a stretched particle, in widths.
    float lengthScale = 2;

    static void Reflect(base::TypeBuilder<ParticleRenderer>& type);
};

/// Runs in game time while enabled. It keeps the clock and emits nothing. It brings its renderer with it.
class ParticleSystem : public Component {
public:
    enum class State { Stopped, Playing, Paused };
    /// Whether a call also concerns the systems on the objects below.
    enum class Children { Leave, Include };

    float duration = 5;
    bool loop = true;
    bool playOnStart = true;
    float time = 0;

    /// In radians. Without separate axes only the one about z counts.
    bool separateRotationAxes = false;
    ParticleValue startRotationX;
    ParticleValue startRotationY;
    ParticleValue startRotationZ;

    [[nodiscard]] State GetState() const { return _state; }
    /// Plays on from `time`.
    void Play(Children children = Children::Include);
    void Pause(Children children = Children::Include);
    /// Ends the emission, clears the particles and rewinds.
    void Stop(Children children = Children::Include);

    static void Reflect(base::TypeBuilder<ParticleSystem>& type);

protected:
    void AddRequiredComponents(SceneObject& owner) override { owner.EnsureComponent<ParticleRenderer>(); }
    void OnCreate() override;
    void OnUpdate() override;

private:
    [[nodiscard]] std::vector<Handle<ParticleSystem>> Concerned(Children children);

    State _state = State::Stopped;
};

/// Remembers, while enabled, where its object has been in the last `lifetime` seconds of game time.
class TrailRenderer : public Renderer {
public:
    struct Point {
        Vector3 position;
        double time = 0;
    };

    float lifetime = 5;

    /// The oldest first.
    [[nodiscard]] const std::deque<Point>& Points() const { return _points; }
    void Clear() { _points.clear(); }

    static void Reflect(base::TypeBuilder<TrailRenderer>& type);

protected:
    void OnLateUpdate() override;

private:
    std::deque<Point> _points;
};

}  // namespace engine
