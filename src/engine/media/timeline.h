#pragma once

#include <string>
#include <vector>

#include "base/enum_names.h"
#include "engine/scene/component.h"

namespace engine {

/// The kind of thing that an output of a track is bound to.
enum class TrackBinding { SceneObject, Animator, AudioSource };
ENUM_NAMES(TrackBinding, SceneObject, Animator, AudioSource)

struct TimelineTrack {
    std::string name;
    std::vector<TrackBinding> outputs;
    bool muted = false;

    static void Reflect(base::TypeBuilder<TimelineTrack>& type);
};

/// Tracks that play side by side. A data asset, shared by its handles.
class Timeline : public Object {
public:
    float duration = 0;
    std::vector<TimelineTrack> tracks;

    static void Reflect(base::TypeBuilder<Timeline>& type);
};

/// Plays a timeline once, in game time, while enabled. It keeps the clock and moves nothing.
class TimelineDirector : public Component {
public:
    Handle<Timeline> timeline;
    double time = 0;

    /// Plays on from `time`. Nothing happens without a timeline.
    void Play();
    /// Rewinds too. The end of the timeline does the same.
    void Stop();
    [[nodiscard]] bool IsPlaying() const { return _playing; }

    /// The tracks that were not muted when the play began, or at the last rebuild.
    [[nodiscard]] const std::vector<TimelineTrack>& Graph() const { return _graph; }
    void RebuildGraph();

    static void Reflect(base::TypeBuilder<TimelineDirector>& type);

protected:
    void OnUpdate() override;

private:
    std::vector<TimelineTrack> _graph;
    bool _playing = false;
};

}  // namespace engine
