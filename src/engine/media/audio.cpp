/*
 * Decodes WAV data into float samples and plays clips as stereo through a Voice. While a source
 * plays, OnUpdate has KeepVoiceFed pick samples at the current pitch, and Stream applies mute,
 * volume and pan and queues them. Two positions run side by side: `_seconds` follows the clock and
 * is the playing position, while `_fed` is the next sample to queue and runs ahead of it. Seek
 * sets both and drops the voice, so a jump has to go through it.
 */
#include "engine/media/audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

#include "base/exception.h"
#include "base/reflection/type_builder.h"
#include "base/scope_guard.h"
#include "engine/loop/time.h"
#include "engine/media/voice.h"

namespace engine {

AudioClip::AudioClip(std::string name, int samples, int channels, int frequency)
    : Object(std::move(name)), _channels(channels), _frequency(frequency) {
    // Must come before the resize, where a negative count would turn into a huge size.
    if (samples < 0 || channels < 1 || frequency < 1) throw base::ArgumentError("No clip can have that shape.");
    // `samples` counts per channel and the channels are interleaved: two seconds of stereo at
    // 44100 Hz are 88200 samples and 176400 values.
    _values.resize(static_cast<size_t>(samples) * channels);
}

void AudioClip::Reflect(base::TypeBuilder<AudioClip>& type) {
    type.Base<Object>()
        .Property<&AudioClip::Samples>("samples")
        .Property<&AudioClip::Channels>("channels")
        .Property<&AudioClip::Frequency>("frequency")
        .Property<&AudioClip::Length>("length");
}

Handle<AudioClip> AudioClip::FromWav(std::string_view bytes) {
    SDL_AudioSpec format{};
    Uint8* stored = nullptr;
    Uint32 size = 0;
    // The 1 makes SDL close the memory reader itself, on failure too.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &format, &stored, &size)) {
        throw base::FormatError(SDL_GetError());
    }
    // SDL allocated this buffer, and the guard releases it on the throwing paths below as well.
    const base::ScopeGuard freeStored([stored] { SDL_FreeWAV(stored); });

    // Channels and rate are the same on both sides, so only the sample format changes.
    const std::unique_ptr<SDL_AudioStream, void (*)(SDL_AudioStream*)> toFloats(
        SDL_NewAudioStream(format.format, format.channels, format.freq, AUDIO_F32SYS, format.channels, format.freq),
        SDL_FreeAudioStream);
    // The flush makes the stream hand over what it still holds back for conversion; without it the
    // end of the clip could be missing.
    if (!toFloats || SDL_AudioStreamPut(toFloats.get(), stored, static_cast<int>(size)) != 0 ||
        SDL_AudioStreamFlush(toFloats.get()) != 0) {
        throw base::FormatError(SDL_GetError());
    }
    // SDL counts in bytes, and one stereo sample takes 8 of them.
    const int samples = SDL_AudioStreamAvailable(toFloats.get()) / static_cast<int>(sizeof(float) * format.channels);
    const auto clip = std::make_shared<AudioClip>("", samples, format.channels, format.freq);
    SDL_AudioStreamGet(toFloats.get(), clip->_values.data(), static_cast<int>(clip->Values().size_bytes()));
    return clip;
}

void AudioListener::Reflect(base::TypeBuilder<AudioListener>& type) { type.Base<Component>(); }

AudioSource::AudioSource() = default;

// Defined here, where voice.h makes Voice a complete type that `_voice` can delete.
AudioSource::~AudioSource() = default;

void AudioSource::Reflect(base::TypeBuilder<AudioSource>& type) {
    type.Base<Component>()
        .Field<&AudioSource::clip>("clip")
        .Field<&AudioSource::playOnStart>("playOnStart")
        .Field<&AudioSource::loop>("loop")
        .Field<&AudioSource::mute>("mute")
        .Field<&AudioSource::volume>("volume")
        .Field<&AudioSource::pitch>("pitch")
        .Field<&AudioSource::stereoPan>("stereoPan")
        .Field<&AudioSource::bypassEffects>("bypassEffects")
        .Field<&AudioSource::bypassListenerEffects>("bypassListenerEffects")
        .Field<&AudioSource::bypassReverbZones>("bypassReverbZones")
        .Field<&AudioSource::ignoreListenerPause>("ignoreListenerPause")
        .Field<&AudioSource::ignoreListenerVolume>("ignoreListenerVolume")
        .Field<&AudioSource::priority>("priority")
        .Field<&AudioSource::dopplerLevel>("dopplerLevel")
        .Field<&AudioSource::minDistance>("minDistance")
        .Field<&AudioSource::maxDistance>("maxDistance")
        .Field<&AudioSource::spatialBlend>("spatialBlend")
        .Field<&AudioSource::spread>("spread")
        .Field<&AudioSource::rollOffMode>("rollOffMode")
        .Field<&AudioSource::velocityUpdateMode>("velocityUpdateMode")
        .Property<&AudioSource::Seconds, &AudioSource::SetSeconds>("seconds", base::kDerived);
}

void AudioSource::Play() {
    if (!clip || !IsActiveAndEnabled()) return;
    // A playing source starts over, while a stopped one begins at the position it was given. After
    // a natural end that position is 0.
    Seek(_isPlaying ? 0 : _seconds);
    _isPlaying = true;
}

void AudioSource::Stop() {
    _isPlaying = false;
    // Dropping the voice also discards what was queued, unlike the natural end in OnUpdate.
    Seek(0);
}

int AudioSource::SamplePosition() const {
    return clip ? static_cast<int>(std::lround(_seconds * clip->Frequency())) : 0;
}

// The cast keeps the fraction: sample 22050 at 44100 Hz is 0.5 seconds, where whole numbers would
// give 0.
void AudioSource::SetSamplePosition(int sample) { Seek(clip ? static_cast<double>(sample) / clip->Frequency() : 0); }

void AudioSource::Seek(double seconds) {
    // Limits the position to the clip; without a clip there is only 0.
    _seconds = clip ? std::min<double>(std::max(0.0, seconds), clip->Length()) : 0;
    _fed = SamplePosition();
    // What the old voice still holds belongs to the old position. Stream opens a new voice when it
    // is next needed.
    _voice.reset();
}

void AudioSource::Stream(std::span<const float> stereo, int frequency) {
    if (!IsActiveAndEnabled()) return;
    // A voice keeps one frequency, so a different one needs a new voice.
    if (!_voice || _voice->Frequency() != frequency) _voice = std::make_unique<Voice>(frequency);
    const float gain = mute ? 0 : std::clamp(volume, 0.0f, 1.0f);
    // Pan lowers the far side and never raises the near one: 0.5 gives 0.5 on the left and 1 on
    // the right, and -1 silences the right.
    const float gains[] = {gain * std::clamp(1 - stereoPan, 0.0f, 1.0f), gain * std::clamp(1 + stereoPan, 0.0f, 1.0f)};
    std::vector<float> heard(stereo.size());
    // Even places are left, odd ones right. The gain is fixed on queueing, so a new volume is
    // heard only once the sound already queued has played.
    for (size_t i = 0; i < heard.size(); ++i) heard[i] = stereo[i] * gains[i % 2];
    _voice->Queue(heard);
}

void AudioSource::OnEnable() {
    if (playOnStart) Play();
}

void AudioSource::OnUpdate() {
    if (!_isPlaying) {
        // Only sixteen voices can be open at a time, and a source often outlives its sound.
        if (_voice && _voice->IsIdle()) _voice.reset();
        return;
    }
    // The clip can be taken away during play, and an empty one would make the loop below divide by
    // zero.
    if (!clip || clip->Samples() == 0) return Stop();
    KeepVoiceFed();
    // Unscaled time keeps sound running at its own pace when game time is slowed or paused. A
    // negative pitch counts as 0 and holds the position.
    _seconds += Time::UnscaledDelta() * std::max(0.0f, pitch);
    if (_seconds < clip->Length()) return;
    if (loop) {
        // The remainder carries over, so a loop does not lose the part of the frame beyond the
        // end.
        _seconds = std::fmod(_seconds, clip->Length());
    } else {
        // The voice stays, to play out what it still holds.
        _isPlaying = false;
        _seconds = 0;
    }
}

void AudioSource::KeepVoiceFed() {
    constexpr double kLeadSeconds = 0.1;
    // Without a voice it goes on, as Stream will create one. A voice that did not open is left
    // alone, and one with more than 0.1 seconds queued needs nothing yet.
    if (_voice && (!_voice->IsOpen() || _voice->QueuedSeconds() > kLeadSeconds)) return;

    const int channels = clip->Channels();
    std::vector<float> stereo;
    // Adds 0.1 seconds of output, 4410 steps at 44100 Hz. `_fed` moves by the pitch and may be
    // fractional: at 2 every other sample is skipped, at 0.5 each is used twice.
    for (int i = 0; i < kLeadSeconds * clip->Frequency(); ++i, _fed += std::max(0.0f, pitch)) {
        // Wrapping before the read lets one batch run from the end of the clip into its beginning.
        if (loop) _fed = std::fmod(_fed, clip->Samples());
        // Written as a negation so that NaN ends the loop too, before it reaches the cast below.
        if (!(_fed < clip->Samples())) break;
        const auto sample = clip->Values().subspan(static_cast<size_t>(_fed) * channels, channels);
        // Mono goes to both sides; of more than two channels only the first two are heard.
        stereo.insert(stereo.end(), {sample[0], sample[channels > 1 ? 1 : 0]});
    }
    Stream(stereo, clip->Frequency());
}

}  // namespace engine
