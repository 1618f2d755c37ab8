#pragma once

#include <string>

#include "engine/media/video.h"
#include "ui/effects/particle_system_component.h"

namespace lumbra::Framework::ParticleSystem {

/// A part of an effect that shows a video in front of a camera of its own. It adds that camera, an audio source and the
/// engine's video player to its object. It gets ready by playing for a moment, so that the first picture is there when
/// the effect starts; a video that fails leaves it preparing. Pausing or seeking the effect leaves the video running.
/// Each step goes to the report diary, with the call stack.
class VideoPlayer : public ParticleSystemComponent {
public:
    /// These two are for whoever uses the part. What is played is the clip of the engine's player.
    int id = 0;
    Handle<engine::VideoClip> clip;
    bool initOnCreate = true;

    // What `Init` passes on.
    int depth = 0;
    engine::VideoAspect aspectRatio = engine::VideoAspect::NoScaling;
    bool playOnCreate = true;
    bool loop = false;
    engine::VideoSource source = engine::VideoSource::Clip;
    std::string url;

    /// When a play ends, also by the part's destruction.
    Callback<void(VideoPlayer&)> onPlayed;
    /// Before that, when it ends by `Stop` or with the video.
    Callback<void(VideoPlayer&)> onNormalPlayed;

    Handle<engine::VideoPlayer> vp;

    [[nodiscard]] bool muted() const { return _mute; }
    void SetMuted(bool muted);
    void SetVolume(float volume);

    void Init();
    void Prepare() override;
    float Play(ParticleSystemMode mode) override;
    void Stop() override;

    static void Reflect(base::TypeBuilder<VideoPlayer>& type);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // The steps of getting ready, in their order.
    void OnEnginePrepared(engine::VideoPlayer& player);
    void OnStarted(engine::VideoPlayer& player);
    void PauseInternal();
    void OnPrepared();

    void OnLoopPointReached(engine::VideoPlayer& player);

    Handle<engine::AudioSource> _audioSource;
    Handle<engine::Camera> _cam;
    bool _mute = false;
    bool _isPlaying = false;
};

}  // namespace lumbra::Framework::ParticleSystem
