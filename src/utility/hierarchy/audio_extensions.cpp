/*
 * Plays clips at the listener, mixes two clips into a new one, and splits the values of a clip
 * into left and right. Playing a source builds on playing its clip: that makes a fresh source on a
 * child of the listener, which then receives the settings and the position of the original. The
 * functions on sample data rely on interleaved values, where those of one sample stand side by
 * side, one for each channel.
 */
#include "utility/hierarchy/audio_extensions.h"

#include <algorithm>

#include "base/exception.h"
#include "engine/loop/console.h"
#include "engine/scene/scenes.h"
#include "utility/hierarchy/children.h"

namespace lumbra::UtilityLibs {
namespace {

using base::Handle;
using engine::AudioClip;
using engine::AudioSource;

// Adds the values of `clip` to those already in `mix`, without limiting the sums. `mix` needs at
// least as many samples as `clip`, since the loop runs over the samples of `clip`. Where `clip`
// has fewer channels, its last one fills the others, so a mono clip sounds on both sides of a
// stereo mix. Channels that `mix` lacks are left out.
void MixInto(AudioClip& mix, const AudioClip& clip) {
    const auto mixed = mix.EditValues();
    const auto values = clip.Values();
    for (size_t sample = 0; sample < static_cast<size_t>(clip.Samples()); ++sample) {
        for (int channel = 0; channel < mix.Channels(); ++channel) {
            mixed[sample * mix.Channels() + channel] +=
                values[sample * clip.Channels() + std::min(channel, clip.Channels() - 1)];
        }
    }
}

}  // namespace

// `audioClip` must not be absent, as its name is read for the new object. Without a listener an
// error is logged and the result is an empty handle, which callers have to test for.
Handle<AudioSource> AudioClipExtensions::PlayOnListener(const Handle<AudioClip>& audioClip) {
    const auto listener = engine::Scenes::FindComponent<engine::AudioListener>();
    if (!listener) {
        engine::Console::Error("No listener was found in the scene.");
        return {};
    }

    const std::string name = audioClip->Name();
    engine::SceneObject& object = TransformExtensions::AddChild(listener->GetTransform(), {})->Owner();
    object.SetName(name);
    object.SetHideFlags(engine::HideFlags::HideInHierarchy);
    const auto source = object.AddComponent<AudioSource>();
    source->clip = audioClip;
    source->Play();
    return source;
}

// The mix is as long as the longer clip and takes its channels and frequency from the first.
// Samples are matched by position and not resampled, so a second clip of half the frequency would
// play twice as fast.
Handle<AudioClip> AudioClipExtensions::Add(const AudioClip& audioClip, const AudioClip& otherAudioClip) {
    const auto mix = std::make_shared<AudioClip>(audioClip.Name() + " + " + otherAudioClip.Name(),
                                                 std::max(audioClip.Samples(), otherAudioClip.Samples()),
                                                 audioClip.Channels(), audioClip.Frequency());
    MixInto(*mix, audioClip);
    MixInto(*mix, otherAudioClip);
    return mix;
}

void AudioClipExtensions::GetUntangledData(const AudioClip& audioClip, std::vector<float>& dataLeft,
                                           std::vector<float>& dataRight, int offsetSamples, int amountOfValues) {
    // The offset counts samples, whereas the amount counts single values over both sides. An
    // amount of 0 is accepted at any offset that is not negative.
    if (amountOfValues < 0 || offsetSamples < 0 || (amountOfValues > 0 && offsetSamples >= audioClip.Samples())) {
        throw base::OutOfRangeError("The range is outside the clip.");
    }
    const bool mono = audioClip.Channels() == 1;
    const size_t start = static_cast<size_t>(offsetSamples) * audioClip.Channels();
    const auto values = audioClip.Values();

    dataLeft.clear();
    dataRight.clear();
    // Mono values go to the left alone and the right stays empty. Otherwise an odd amount is
    // rounded down, so both sides get equally many. Reading past the end goes on from the start:
    // in a stereo clip of 4 samples, offset 3 and amount 5 read the values 6, 7, 0 and 1, of which
    // 6 and 0 go left.
    for (int i = 0; i < (mono ? amountOfValues : amountOfValues / 2 * 2); ++i) {
        (mono || i % 2 == 0 ? dataLeft : dataRight).push_back(values[(start + i) % values.size()]);
    }
}

void AudioClipExtensions::GetUntangledData(const AudioClip& audioClip, std::vector<float>& dataLeft,
                                           std::vector<float>& dataRight) {
    GetUntangledData(audioClip, dataLeft, dataRight, 0, audioClip.Samples() * audioClip.Channels());
}

Handle<AudioSource> AudioSourceExtensions::PlayOnListener(const Handle<AudioSource>& audioSource) {
    if (!audioSource || !audioSource->clip) return {};
    const Handle<AudioSource> copy = AudioClipExtensions::PlayOnListener(audioSource->clip);
    if (!copy) return {};
    // A source that is playing would start over, and lose the place that it is about to be given.
    copy->Stop();
    Copy(*copy, *audioSource);
    copy->Play();
    return copy;
}

// Starts and stops nothing itself; that is left to the caller. The clip is assigned before the
// position, which is a place within it, and the position in samples is set after the one in
// seconds, so it has the last word.
void AudioSourceExtensions::Copy(AudioSource& audioSource, const AudioSource& otherAudioSource) {
    audioSource.SetEnabled(otherAudioSource.IsEnabled());
    audioSource.clip = otherAudioSource.clip;
    audioSource.mute = otherAudioSource.mute;
    audioSource.bypassEffects = otherAudioSource.bypassEffects;
    audioSource.bypassListenerEffects = otherAudioSource.bypassListenerEffects;
    audioSource.bypassReverbZones = otherAudioSource.bypassReverbZones;
    audioSource.playOnStart = otherAudioSource.playOnStart;
    audioSource.loop = otherAudioSource.loop;
    audioSource.priority = otherAudioSource.priority;
    audioSource.volume = otherAudioSource.volume;
    audioSource.pitch = otherAudioSource.pitch;
    audioSource.dopplerLevel = otherAudioSource.dopplerLevel;
    audioSource.rollOffMode = otherAudioSource.rollOffMode;
    audioSource.minDistance = otherAudioSource.minDistance;
    audioSource.spatialBlend = otherAudioSource.spatialBlend;
    audioSource.spread = otherAudioSource.spread;
    audioSource.maxDistance = otherAudioSource.maxDistance;
    audioSource.stereoPan = otherAudioSource.stereoPan;
    audioSource.SetSeconds(otherAudioSource.Seconds());
    audioSource.SetSamplePosition(otherAudioSource.SamplePosition());
    audioSource.velocityUpdateMode = otherAudioSource.velocityUpdateMode;
    audioSource.ignoreListenerPause = otherAudioSource.ignoreListenerPause;
    audioSource.ignoreListenerVolume = otherAudioSource.ignoreListenerVolume;
}

}  // namespace lumbra::UtilityLibs
