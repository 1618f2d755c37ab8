/*
 * Plays a video as one part of an effect, through a camera, an audio source and an engine player
 * on its own object. Getting ready is a chain of callbacks: Prepare asks the engine to prepare,
 * OnEnginePrepared starts playback, OnStarted and PauseInternal each wait one short step, and
 * OnPrepared clears isPreparing and hands over to the base class. Play then turns the camera on
 * and runs the video, while Stop turns both off. The _isPlaying flag ties the end callbacks to a
 * play that was really begun.
 */
#include "ui/effects/video_player.h"

#include "base/exception.h"
#include "base/reflection/type_builder.h"
#include "engine/media/audio.h"
#include "engine/media/camera.h"
#include "engine/platform/device.h"
#include "framework/log/rd.h"
#include "framework/timing/invocation.h"

namespace lumbra::Framework::ParticleSystem {
namespace {

/// In seconds of real time.
constexpr float kPrerollStep = 0.01f;

void Note(std::string_view step) {
    RD::Log(step);
    RD::Log(base::CallStack::Capture().Text());
}

using VideoEvent = Event<engine::VideoPlayer&>;

// A second subscription would run the handler twice for one event, for instance when Prepare is
// called again before the engine has answered.
void SubscribeOnce(VideoEvent& event, const VideoEvent::Handler& handler) {
    if (!event.Contains(handler)) event += handler;
}

}  // namespace

void VideoPlayer::Reflect(base::TypeBuilder<VideoPlayer>& type) {
    type.Base<ParticleSystemComponent>()
        .Field<&VideoPlayer::id>("id")
        .Field<&VideoPlayer::depth>("depth")
        .Field<&VideoPlayer::aspectRatio>("aspectRatio")
        .Field<&VideoPlayer::clip>("clip")
        .Field<&VideoPlayer::initOnCreate>("initOnCreate")
        .Field<&VideoPlayer::playOnCreate>("playOnCreate")
        .Field<&VideoPlayer::loop>("loop")
        .Field<&VideoPlayer::source>("source")
        .Field<&VideoPlayer::url>("url")
        .Field<&VideoPlayer::_mute>("mute", base::kSerialized);
}

void VideoPlayer::OnCreate() {
    _cam = Owner().EnsureComponent<engine::Camera>();
    _audioSource = Owner().EnsureComponent<engine::AudioSource>();
    vp = Owner().EnsureComponent<engine::VideoPlayer>();
    if (initOnCreate) Init();
}

void VideoPlayer::Init() {
    Note("vp.Init");
    _cam->background = {0, 0, 0, 0};
    _cam->depth = static_cast<float>(depth);
    // With an empty mask the camera draws no scene objects, so it shows the video alone over a
    // transparent background.
    _cam->cullingMask = 0;
    _cam->occlusionCulling = _cam->highDynamicRange = _cam->multisampling = false;
    // Play turns the camera on; until then it hides the short run that gets the video ready.
    _cam->SetEnabled(false);

    _audioSource->loop = loop;
    _audioSource->playOnStart = playOnCreate;
    _audioSource->SetEnabled(!_mute);

    vp->targetCamera = _cam;
    vp->aspect = aspectRatio;
    vp->playOnStart = playOnCreate;
    vp->loop = loop;
    vp->source = source;
    if (source == engine::VideoSource::Url) vp->url = url;
    vp->targetAudioSource = _audioSource;
}

void VideoPlayer::SetMuted(bool muted) {
    // The flag is stored even while there is no audio source yet, and Init applies it later.
    if (std::exchange(_mute, muted) != muted && _audioSource) _audioSource->SetEnabled(!muted);
}

void VideoPlayer::SetVolume(float volume) {
    if (_audioSource) _audioSource->volume = volume;
}

void VideoPlayer::Prepare() {
    Note("vp.Prepare");
    // A part on an object that has never been active has nothing to play with yet.
    if (!vp) return;
    isPreparing = true;
    // On Windows the engine's own preparation is skipped and the chain is entered at its second
    // step.
    if (engine::Device::Platform() == engine::PlatformKind::Windows) return OnEnginePrepared(*vp);
    SubscribeOnce(vp->onPrepared, Bind<&VideoPlayer::OnEnginePrepared>(this));
    vp->Prepare();
}

void VideoPlayer::OnEnginePrepared(engine::VideoPlayer& player) {
    Note("vp.OnPrepared(engine)");
    player.onPrepared -= Bind<&VideoPlayer::OnEnginePrepared>(this);
    SubscribeOnce(player.onStarted, Bind<&VideoPlayer::OnStarted>(this));
    player.Play();
}

void VideoPlayer::OnStarted(engine::VideoPlayer& player) {
    Note(Format("vp.OnStarted {0}", _isPlaying));
    // If this handler stayed, the start of the real play would run it again and pause the video a
    // moment later.
    player.onStarted -= Bind<&VideoPlayer::OnStarted>(this);
    // Two waits of 0.01 seconds follow, one before the pause and one after it, so the part is
    // ready about 0.02 seconds after the start at the earliest.
    Invocation::Invoke(Bind<&VideoPlayer::PauseInternal>(this), kPrerollStep);
}

void VideoPlayer::PauseInternal() {
    Note("vp.Pause");
    if (vp) vp->Pause();
    Invocation::Invoke(Bind<&VideoPlayer::OnPrepared>(this), kPrerollStep);
}

void VideoPlayer::OnPrepared() {
    Note("vp.OnPrepared(custom)");
    isPreparing = false;
    ParticleSystemComponent::Prepare();
}

float VideoPlayer::Play(ParticleSystemMode mode) {
    Note("vp.Play");
    if (!vp || !_cam) return duration;
    _isPlaying = true;
    _cam->SetEnabled(true);
    // Removing first keeps a repeated Once play from subscribing twice, and keeps a looping play
    // from being stopped by the handler of an earlier Once play.
    vp->onLoopPoint -= Bind<&VideoPlayer::OnLoopPointReached>(this);
    if (mode == ParticleSystemMode::Once) vp->onLoopPoint += Bind<&VideoPlayer::OnLoopPointReached>(this);
    vp->Play();
    return duration;
}

void VideoPlayer::OnLoopPointReached(engine::VideoPlayer&) {
    Note("vp.OnLoopPointReached");
    Stop();
}

void VideoPlayer::Stop() {
    Note("vp.Stop");
    if (_cam) _cam->SetEnabled(false);
    if (vp) {
        vp->onLoopPoint -= Bind<&VideoPlayer::OnLoopPointReached>(this);
        vp->Stop();
    }
    // Clearing the flag before the callbacks means that a callback which calls Stop again does not
    // fire them a second time. A part that is not playing still gets its camera and player
    // stopped, but reports nothing.
    if (!std::exchange(_isPlaying, false)) return;
    onNormalPlayed(*this);
    onPlayed(*this);
}

// The effect's player stops its parts when it is destroyed with them, which must not tell of this play again.
void VideoPlayer::OnDestroy() {
    if (std::exchange(_isPlaying, false)) onPlayed(*this);
}

}  // namespace lumbra::Framework::ParticleSystem
