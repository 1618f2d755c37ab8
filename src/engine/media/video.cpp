#include "engine/media/video.h"

#include <algorithm>
#include <cstring>

#include "base/reflection/type_builder.h"
#include "base/text/format.h"
#include "engine/loop/console.h"
#include "engine/loop/time.h"
#include "engine/media/audio.h"
#include "engine/media/camera.h"
#include "engine/media/playback.h"

namespace engine {
namespace {

/// The size of a picture in fractions of the viewport.
Vector2 Fitted(VideoAspect aspect, Vector2 picture, Vector2 viewport) {
    const Vector2 natural{picture.x / viewport.x, picture.y / viewport.y};
    switch (aspect) {
        case VideoAspect::NoScaling: return natural;
        case VideoAspect::FitHeight: return natural / natural.y;
        case VideoAspect::FitWidth: return natural / natural.x;
        case VideoAspect::FitInside: return natural / std::max(natural.x, natural.y);
        case VideoAspect::FitOutside: return natural / std::min(natural.x, natural.y);
        case VideoAspect::Stretch: break;
    }
    return {1, 1};
}

/// True, once, when the call was made in an earlier frame.
bool TakeIfDue(std::optional<std::int64_t>& callFrame) {
    if (!callFrame || *callFrame == Time::FrameCount()) return false;
    callFrame.reset();
    return true;
}

}  // namespace

void VideoClip::Reflect(base::TypeBuilder<VideoClip>& type) { type.Base<Object>(); }

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Reflect(base::TypeBuilder<VideoPlayer>& type) {
    type.Base<Component>()
        .Property<&VideoPlayer::Clip, &VideoPlayer::SetClip>("clip")
        .Field<&VideoPlayer::source>("source")
        .Field<&VideoPlayer::url>("url")
        .Field<&VideoPlayer::playOnStart>("playOnStart")
        .Field<&VideoPlayer::loop>("loop")
        .Field<&VideoPlayer::aspect>("aspect")
        .Field<&VideoPlayer::targetCamera>("targetCamera")
        .Field<&VideoPlayer::targetAudioSource>("targetAudioSource");
}

void VideoPlayer::SetClip(Handle<VideoClip> clip) {
    if (clip == _clip) return;
    _clip = std::move(clip);
    if (source != VideoSource::Clip || !_playback) return;
    _playback.reset();
    if (!Open()) Stop();
}

bool VideoPlayer::Open() {
    if (_playback) return true;
    if (!IsActiveAndEnabled()) return false;
    if (source == VideoSource::Clip && _clip) _playback = std::make_unique<Playback>(_clip->Bytes());
    if (source == VideoSource::Url && !url.empty()) _playback = std::make_unique<Playback>(url);
    return _playback != nullptr;
}

void VideoPlayer::Prepare() {
    if (Open()) _prepareFrame = Time::FrameCount();
}

void VideoPlayer::Play() {
    if (!Open()) return;
    _wantsToPlay = true;
    _playFrame = Time::FrameCount();
}

void VideoPlayer::Pause() {
    _wantsToPlay = false;
    _playFrame.reset();
}

void VideoPlayer::Stop() {
    Pause();
    _prepareFrame.reset();
    _playback.reset();
    TakePictureAway();
    _picture.Reset();
}

bool VideoPlayer::IsPrepared() const { return _playback && _playback->IsReady(); }

float VideoPlayer::Seconds() const { return _playback ? static_cast<float>(_playback->Seconds()) : 0; }

void VideoPlayer::OnEnable() {
    if (playOnStart && _hasStarted) Play();
}

// The first play waits for the start step, so that whoever adds the player can still set it up.
void VideoPlayer::OnStart() {
    _hasStarted = true;
    if (playOnStart && !_wantsToPlay) Play();
}

void VideoPlayer::OnUpdate() {
    if (_playback && _playback->Failure()) {
        Console::Error(base::Format("The video of {0} cannot be played: {1}", Name(), *_playback->Failure()));
        return Stop();
    }
    // A handler may stop or destroy the player, so each step looks again.
    if (IsPrepared() && TakeIfDue(_prepareFrame)) onPrepared.Raise(*this);
    if (IsPlaying() && _playFrame != Time::FrameCount()) Advance(Time::UnscaledDelta());
    PlacePicture();
}

void VideoPlayer::Advance(double seconds) {
    const Playback::Step step = _playback->Advance(seconds);
    if (step.picture) Show(step.picture->width, step.picture->height, step.picture->rgba);
    for (const auto& sound : step.sounds) {
        if (targetAudioSource) targetAudioSource->Stream(sound.stereo, sound.frequency);
    }

    if (_picture && TakeIfDue(_playFrame)) onStarted.Raise(*this);
    if (!step.reachedEnd || !_playback) return;
    if (!loop) Pause();
    onLoopPoint.Raise(*this);
}

void VideoPlayer::Show(int width, int height, std::span<const std::uint8_t> rgba) {
    if (!_picture || _picture->Width() != width || _picture->Height() != height) {
        _picture = std::make_shared<Texture>(width, height);
    }
    std::memcpy(_picture->EditPixels().data(), rgba.data(), rgba.size());
}

void VideoPlayer::PlacePicture() {
    if (_shownOn != targetCamera) TakePictureAway();
    if (!_picture || !targetCamera) return;
    const Vector2 viewport = targetCamera->PixelRect().Size();
    if (viewport.x <= 0 || viewport.y <= 0) return;

    const Vector2 size = Fitted(aspect, _picture->Size(), viewport);
    _shownOn = targetCamera;
    _shownOn->nearPlanePicture.texture = _picture;
    _shownOn->nearPlanePicture.area = {(1 - size.x) / 2, (1 - size.y) / 2, size.x, size.y};
}

void VideoPlayer::TakePictureAway() {
    if (_shownOn) _shownOn->nearPlanePicture.texture.Reset();
    _shownOn.Reset();
}

}  // namespace engine
