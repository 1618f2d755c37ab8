#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

/// A sound in memory, as interleaved values from -1 to 1. Shared by its handles. Main thread only.
class AudioClip : public Object {
public:
    AudioClip() = default;
    /// A silent clip. Throws ArgumentError for a negative length, or without a channel or a frequency.
    AudioClip(std::string name, int samples, int channels, int frequency);
    static void Reflect(base::TypeBuilder<AudioClip>& type);

    /// Throws FormatError when the bytes are no WAV file.
    [[nodiscard]] static Handle<AudioClip> FromWav(std::string_view bytes);

    /// The number of values in each channel.
    [[nodiscard]] int Samples() const { return static_cast<int>(_values.size()) / _channels; }
    [[nodiscard]] int Channels() const { return _channels; }
    [[nodiscard]] int Frequency() const { return _frequency; }
    [[nodiscard]] float Length() const { return static_cast<float>(Samples()) / static_cast<float>(_frequency); }

    [[nodiscard]] std::span<const float> Values() const { return _values; }
    [[nodiscard]] std::span<float> EditValues() { return _values; }

private:
    std::vector<float> _values;
    int _channels = 1;
    int _frequency = 44100;
};

/// Marks the object that hears.
class AudioListener : public Component {
public:
    static void Reflect(base::TypeBuilder<AudioListener>& type);
};

enum class RollOffMode { Logarithmic, Linear, Custom };
ENUM_NAMES(RollOffMode, Logarithmic, Linear, Custom)

enum class VelocityUpdateMode { Auto, Fixed, Dynamic };
ENUM_NAMES(VelocityUpdateMode, Auto, Fixed, Dynamic)

class Voice;

/// Plays a clip, or the sound that a video hands it. Its place in the clip follows the unscaled clock, with or without
/// a sound device.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;
    static void Reflect(base::TypeBuilder<AudioSource>& type);

    Handle<AudioClip> clip;
    bool playOnStart = true;
    bool loop = false;
    bool mute = false;
    float volume = 1;
    float pitch = 1;
    /// From -1, left only, to 1, right only.
    float stereoPan = 0;

    // These are kept for the game to read. Sound is not placed in space, and there are no effects.
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;
    int priority = 128;
    float dopplerLevel = 1;
    float minDistance = 1;
    float maxDistance = 500;
    float spatialBlend = 0;
    float spread = 0;
    RollOffMode rollOffMode = RollOffMode::Logarithmic;
    VelocityUpdateMode velocityUpdateMode = VelocityUpdateMode::Auto;

    /// Starts from the present place; a source that is playing starts over.
    void Play();
    void Stop();
    [[nodiscard]] bool IsPlaying() const { return _isPlaying; }

    /// The place in the clip.
    [[nodiscard]] float Seconds() const { return static_cast<float>(_seconds); }
    void SetSeconds(float seconds) { Seek(seconds); }
    [[nodiscard]] int SamplePosition() const;
    void SetSamplePosition(int sample);

    /// Queues interleaved left and right values at this source's volume. Nothing is heard while it is disabled.
    void Stream(std::span<const float> stereo, int frequency);

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override { Stop(); }

private:
    void Seek(double seconds);
    void KeepVoiceFed();

    std::unique_ptr<Voice> _voice;
    double _seconds = 0;
    /// How far into the clip the voice has been fed, in samples.
    double _fed = 0;
    bool _isPlaying = false;
};

}  // namespace engine
