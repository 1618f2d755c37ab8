#pragma once

#include <span>

#include "engine/media/timeline.h"

namespace lumbra::Framework::TimelineUtil {

/// Mutes or unmutes the tracks of the director's timeline that feed an audio source. A timeline that is playing
/// follows only after a `rebuild`. An absent director or timeline is passed over.
void AudioMuted(const base::Handle<engine::TimelineDirector>& director, bool muted, bool rebuild);
void AudioMuted(std::span<const base::Handle<engine::TimelineDirector>> directors, bool muted, bool rebuild);

}  // namespace lumbra::Framework::TimelineUtil
