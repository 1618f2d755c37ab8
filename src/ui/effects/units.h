#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/media/animation.h"
#include "engine/media/animator.h"
#include "engine/media/particles.h"
#include "engine/media/skeleton.h"
#include "engine/media/timeline.h"
#include "engine/ui/image.h"
#include "ui/effects/particle_system_component.h"

namespace lumbra {

/// Works the pieces of one kind for the node that owns it, in the order of their list. A piece that is missing is
/// passed over; most units say so in the debug log. What a kind of piece cannot do does nothing. Main thread only.
class EffectUnit : public base::Object {
public:
    virtual void Pause() {}
    virtual void Resume() {}
    /// In seconds from the node's start.
    virtual void Seek(float /*offset*/) {}
    virtual void Stop() = 0;
};

class ParticleSystemUnit : public EffectUnit {
public:
    std::vector<Handle<engine::ParticleSystem>> pss;

    void Play();
    void Pause() override;
    void Resume() override;
    void Seek(float offset) override;
    void Stop() override;

    /// Finds the renderers and notes their orders, on the first call only. Systems that are added later have none.
    void SetupRenderers();
    /// Added to the noted orders.
    void SetSortingOrder(int order);
    /// Mirrors the systems as they are now, so each call is a flip.
    void SetFacing(int facing);

private:
    struct RendererEntry {
        Handle<engine::ParticleRenderer> renderer;
        int defaultSortingOrder = 0;
    };

    std::optional<std::vector<RendererEntry>> _psrs;
};

class AnimationUnit : public EffectUnit {
public:
    std::vector<Handle<engine::Animation>> animations;

    void Play();
    void Pause() override { Stop(); }
    void Resume() override;
    /// Concerns the state that is named like the animation's object.
    void Seek(float offset) override;
    void Stop() override;
};

class AnimatorUnit : public EffectUnit {
public:
    const int PLAY_TRIGGER = engine::Animator::ParameterId("play");
    std::vector<Handle<engine::Animator>> animators;

    void Play() { SetPlayParameter(true); }
    void Pause() override { SetRunning(false); }
    void Resume() override { SetRunning(true); }
    void Stop() override { SetPlayParameter(false); }

private:
    void SetPlayParameter(bool play);
    void SetRunning(bool running);
};

class SkeletonAnimationUnit : public EffectUnit {
public:
    std::vector<Handle<engine::SkeletalAnimation>> sas;
    std::vector<Handle<engine::MeshRenderer>> smrs;

    /// Each plays the animation that is named like its object, if it has one.
    void Play();
    void Pause() override;
    void Resume() override;
    void Stop() override;

    [[nodiscard]] static bool HasAnimation(const Handle<engine::SkeletalAnimation>& component, const std::string& name);
    static bool TryPlayAnimation(const Handle<engine::SkeletalAnimation>& component, const std::string& name,
                                 bool loop);
};

class ImageUnit : public EffectUnit {
public:
    std::vector<Handle<engine::ui::Image>> images;

    void Play();
    void Stop() override;
};

class RendererUnit : public EffectUnit {
public:
    std::vector<Handle<engine::Renderer>> rs;

    void Play();
    void Stop() override;
    /// Added to the present orders, so calls add up.
    void SetSortingOrder(int order);
};

class TrailUnit : public EffectUnit {
public:
    std::vector<Handle<engine::TrailRenderer>> trails;

    void Play();
    void Stop() override;
};

class ParticleSystemComponentUnit : public EffectUnit {
public:
    /// Fired when a part gets ready and all are.
    Callback<void(ParticleSystemComponentUnit&)> onPrepared;
    std::vector<Handle<ParticleSystemComponent>> pscs;

    [[nodiscard]] bool isPreparing() const;
    [[nodiscard]] bool isPrepared() const;
    /// Prepares every part, unless one is preparing or all are prepared.
    void Prepare();

    void Play(ParticleSystemMode mode);
    void Pause() override;
    void Resume() override;
    void Seek(float offset) override;
    void Stop() override;
    void Flip(int dir);
    void SetFacing(int facing) { Flip(facing); }

private:
    void OnPrepared(ParticleSystemComponent& part);
};

class TimelineUnit : public EffectUnit {
public:
    std::vector<Handle<engine::TimelineDirector>> timelineDirectors;

    /// Always gives 0.
    float Play();
    void Pause() override;
    void Resume() override;
    void Seek(float offset) override;
    void Stop() override;
};

}  // namespace lumbra
