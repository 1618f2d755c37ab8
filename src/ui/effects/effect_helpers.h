#pragma once

#include <vector>

#include "engine/media/camera.h"
#include "framework/vocabulary.h"

namespace lumbra {

class ParticleSystemPlayer;

/// Hides its object at the start, and shows it after its own delay and those of its ancestors, in game time. It needs a
/// `Duration` beside it.
class Delay : public engine::Component {
public:
    float delayTime = 0;

    static void Reflect(base::TypeBuilder<Delay>& type);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void Play() { Owner().SetActive(true); }

    bool _isScheduled = false;
};

/// Hides its object when that has been shown for `duration` seconds of game time.
class Duration : public engine::Component {
public:
    float duration = 0;
    bool invoked = false;

    static void Reflect(base::TypeBuilder<Duration>& type);

protected:
    void OnCreate() override { CallLater("Stop", duration); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void Stop();
};

class FlipableCamera : public engine::Component {
public:
    /// The one that its object had at the creation.
    [[nodiscard]] const Handle<engine::Camera>& cam() const { return _camera; }

protected:
    void OnCreate() override { _camera = FindComponent<engine::Camera>(); }

private:
    Handle<engine::Camera> _camera;
};

/// For trying an effect out: the left mouse button plays the first player once, and the right plays it mirrored.
class InspectParticle : public engine::Component {
public:
    std::vector<Handle<ParticleSystemPlayer>> psps;

    static void Reflect(base::TypeBuilder<InspectParticle>& type);

protected:
    void OnUpdate() override;

private:
    void PlayFirst(int facing) const;
};

/// Does nothing, but effects carry it.
class ParticleSystemNodeSkeletonAnimation : public engine::Component {};

}  // namespace lumbra
