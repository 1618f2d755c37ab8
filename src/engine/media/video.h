#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "base/event.h"
#include "engine/scene/component.h"

namespace engine {

class AudioSource;
class Camera;
class Playback;
class Texture;

/// A video file in memory, still encoded. Shared by its handles. Main thread only.
class VideoClip : public Object {
public:
    explicit VideoClip(std::string bytes = {}) : _bytes(std::make_shared<const std::string>(std::move(bytes))) {}
    static void Reflect(base::TypeBuilder<VideoClip>& type);

    /// Shared with the threads that decode it.
    [[nodiscard]] const std::shared_ptr<const std::string>& Bytes() const { return _bytes; }

private:
    std::shared_ptr<const std::string> _bytes;
};

enum class VideoSource { Clip, Url };
ENUM_NAMES(VideoSource, Clip, Url)

/// How a picture is laid over its camera's viewport. It is always centred.
enum class VideoAspect { NoScaling, FitHeight, FitWidth, FitInside, FitOutside, Stretch };
ENUM_NAMES(VideoAspect, NoScaling, FitHeight, FitWidth, FitInside, FitOutside, Stretch)

/// Plays a video on the unscaled clock: its pictures on a camera's near plane, its first sound track through an audio
/// source. Workers decode; the events come on the main thread, in a later frame than the call that asks for them.
/// A video that cannot be played is reported to the console, and the player stops. Disabling it stops it too.
class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;
    static void Reflect(base::TypeBuilder<VideoPlayer>& type);

    VideoSource source = VideoSource::Clip;
    /// What a web request can fetch, or a path. It is read whole, when the player is next prepared.
    std::string url;
    bool playOnStart = true;
    bool loop = false;
    VideoAspect aspect = VideoAspect::FitWidth;
    Handle<Camera> targetCamera;
    Handle<AudioSource> targetAudioSource;

    /// Once for `Prepare`, also when the player was prepared before.
    base::Event<VideoPlayer&> onPrepared;
    /// Once for `Play`, when a picture is showing.
    base::Event<VideoPlayer&> onStarted;
    /// Whenever the end is reached, looping or not.
    base::Event<VideoPlayer&> onLoopPoint;

    [[nodiscard]] const Handle<VideoClip>& Clip() const { return _clip; }
    /// A player that is playing its clip goes on with the new one, from its beginning.
    void SetClip(Handle<VideoClip> clip);

    /// Opens the video and decodes its first pictures.
    void Prepare();
    /// Prepares first if need be. After the end it starts over.
    void Play();
    void Pause();
    /// Takes the picture away and closes the video, so that the player is no longer prepared.
    void Stop();

    [[nodiscard]] bool IsPrepared() const;
    [[nodiscard]] bool IsPlaying() const { return _wantsToPlay && IsPrepared(); }
    /// The place in the video.
    [[nodiscard]] float Seconds() const;

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override { Stop(); }

private:
    /// False when there is nothing to play.
    bool Open();
    void Advance(double seconds);
    void Show(int width, int height, std::span<const std::uint8_t> rgba);
    void PlacePicture();
    void TakePictureAway();

    Handle<VideoClip> _clip;
    std::unique_ptr<Playback> _playback;
    Handle<Texture> _picture;
    /// The camera that was last given the picture.
    Handle<Camera> _shownOn;
    /// The frames of the calls that are still owed their event.
    std::optional<std::int64_t> _prepareFrame;
    std::optional<std::int64_t> _playFrame;
    bool _wantsToPlay = false;
    bool _hasStarted = false;
};

}  // namespace engine
