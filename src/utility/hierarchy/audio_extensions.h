#pragma once

#include <vector>

#include "engine/media/audio.h"

// Main thread only.

namespace lumbra::UtilityLibs::AudioClipExtensions {

/// Plays the clip from a new, hidden child of the listener, which stays until the caller destroys it.
/// Without a listener the result is absent, and the console says so.
base::Handle<engine::AudioSource> PlayOnListener(const base::Handle<engine::AudioClip>& audioClip);

/// The sum of the two, as long as the longer, with the channels and the frequency of the first. A clip that has fewer
/// channels repeats its last.
[[nodiscard]] base::Handle<engine::AudioClip> Add(const engine::AudioClip& audioClip,
                                                  const engine::AudioClip& otherAudioClip);

/// Reads `amountOfValues` values from the sample `offsetSamples` on, starting over at the clip's end, and deals them
/// out in turn to the left and the right. A mono clip gives all to the left. Throws OutOfRangeError for a negative
/// amount, or an offset outside the clip.
void GetUntangledData(const engine::AudioClip& audioClip, std::vector<float>& dataLeft, std::vector<float>& dataRight,
                      int offsetSamples, int amountOfValues);
void GetUntangledData(const engine::AudioClip& audioClip, std::vector<float>& dataLeft, std::vector<float>& dataRight);

}  // namespace lumbra::UtilityLibs::AudioClipExtensions

namespace lumbra::UtilityLibs::AudioSourceExtensions {

/// Plays a copy of the source at the listener. Absent without a source, a clip or a listener.
base::Handle<engine::AudioSource> PlayOnListener(const base::Handle<engine::AudioSource>& audioSource);

/// Gives `audioSource` all the settings of the other, and its place in the clip.
void Copy(engine::AudioSource& audioSource, const engine::AudioSource& otherAudioSource);

}  // namespace lumbra::UtilityLibs::AudioSourceExtensions
