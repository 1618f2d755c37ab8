/*
 * Sets the mute flag on the audio tracks of one timeline director or of several.
 */
#include "ui/components/timeline_util.h"

#include <algorithm>

namespace lumbra::Framework::TimelineUtil {

void AudioMuted(const base::Handle<engine::TimelineDirector>& director, bool muted, bool rebuild) {
    if (!director || !director->timeline) return;
    for (engine::TimelineTrack& track : director->timeline->tracks) {
        // One audio source among the outputs is enough, so a track that also feeds something else
        // is muted whole.
        if (std::ranges::count(track.outputs, engine::TrackBinding::AudioSource) > 0) track.muted = muted;
    }
    if (rebuild) director->RebuildGraph();
}

void AudioMuted(std::span<const base::Handle<engine::TimelineDirector>> directors, bool muted, bool rebuild) {
    for (const auto& director : directors) AudioMuted(director, muted, rebuild);
}

}  // namespace lumbra::Framework::TimelineUtil
