/*
 * Runs the clocks of particle systems and records the path of trails. Play, Pause and Stop set the
 * state of one system or of several, and the update moves the time on only while that state is
 * Playing. A trail works apart from this, adding and dropping points late in each frame.
 */
#include "engine/media/particles.h"

#include <cmath>

#include "base/reflection/type_builder.h"
#include "engine/loop/time.h"
#include "engine/scene/transform.h"

namespace engine {

void ParticleValue::Reflect(base::TypeBuilder<ParticleValue>& type) {
    type.Field<&ParticleValue::mode>("mode")
        .Field<&ParticleValue::constant>("constant")
        .Field<&ParticleValue::min>("min")
        .Field<&ParticleValue::max>("max");
}

void ParticleRenderer::Reflect(base::TypeBuilder<ParticleRenderer>& type) {
    type.Base<Renderer>()
        .Field<&ParticleRenderer::shape>("shape")
        .Field<&ParticleRenderer::alignment>("alignment")
        .Field<&ParticleRenderer::lengthScale>("lengthScale");
}

// The time and the state are not entered, so reflection carries the settings of a system but not
// its progress.
void ParticleSystem::Reflect(base::TypeBuilder<ParticleSystem>& type) {
    type.Base<Component>()
        .Field<&ParticleSystem::duration>("duration")
        .Field<&ParticleSystem::loop>("loop")
        .Field<&ParticleSystem::playOnStart>("playOnStart")
        .Field<&ParticleSystem::separateRotationAxes>("separateRotationAxes")
        .Field<&ParticleSystem::startRotationX>("startRotationX")
        .Field<&ParticleSystem::startRotationY>("startRotationY")
        .Field<&ParticleSystem::startRotationZ>("startRotationZ");
}

std::vector<Handle<ParticleSystem>> ParticleSystem::Concerned(Children children) {
    if (children == Children::Leave) return {this};
    return Owner().FindComponentsBelow<ParticleSystem>();
}

void ParticleSystem::Play(Children children) {
    for (const auto& system : Concerned(children)) system->_state = State::Playing;
}

void ParticleSystem::Pause(Children children) {
    for (const auto& system : Concerned(children)) {
        // A stopped system stays stopped, so pausing does not turn it into one that waits to go
        // on.
        if (system->_state == State::Playing) system->_state = State::Paused;
    }
}

void ParticleSystem::Stop(Children children) {
    for (const auto& system : Concerned(children)) {
        system->_state = State::Stopped;
        system->time = 0;
    }
}

void ParticleSystem::OnCreate() {
    // Starts this system alone, because those below have a playOnStart of their own.
    if (playOnStart) Play(Children::Leave);
}

void ParticleSystem::OnUpdate() {
    if (_state != State::Playing) return;
    time += Time::Delta();
    if (time < duration) return;
    // The remainder is kept so that a loop does not lose time: with a duration of 5, a time of
    // 5.25 becomes 0.25. A duration of 0 has no remainder to take, so such a system stops even
    // when it should loop.
    if (loop && duration > 0) {
        time = std::fmod(time, duration);
    } else {
        Stop(Children::Leave);
    }
}

void TrailRenderer::Reflect(base::TypeBuilder<TrailRenderer>& type) {
    type.Base<Renderer>().Field<&TrailRenderer::lifetime>("lifetime");
}

// Points are added in order of time, so looking at the front is enough to find the expired ones.
void TrailRenderer::OnLateUpdate() {
    while (!_points.empty() && Time::Scaled() - _points.front().time > lifetime) _points.pop_front();
    const Vector3 position = GetTransform().Position();
    // An object at rest adds nothing while a point remains. Once its last point expires, the
    // present place is entered again, so the list is not empty after this call.
    if (_points.empty() || _points.back().position != position) _points.push_back({position, Time::Scaled()});
}

}  // namespace engine
