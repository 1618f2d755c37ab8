#include "engine/media/timeline.h"

#include "base/reflection/type_builder.h"
#include "engine/loop/time.h"

namespace engine {

void TimelineDirector::Play() {
    if (_playing || !timeline) return;
    _playing = true;
    RebuildGraph();
}

void TimelineDirector::Stop() {
    _playing = false;
    _graph.clear();
    time = 0;
}

void TimelineDirector::RebuildGraph() {
    _graph = timeline ? timeline->tracks : std::vector<TimelineTrack>();
    std::erase_if(_graph, [](const TimelineTrack& track) { return track.muted; });
}

void TimelineDirector::OnUpdate() {
    if (!_playing) return;
    time += Time::Delta();
    if (!timeline || time >= timeline->duration) Stop();
}

void TimelineTrack::Reflect(base::TypeBuilder<TimelineTrack>& type) {
    type.Field<&TimelineTrack::name>("name").Field<&TimelineTrack::outputs>("outputs").Field<&TimelineTrack::muted>(
        "muted");
}

void Timeline::Reflect(base::TypeBuilder<Timeline>& type) {
    type.Base<Object>().Field<&Timeline::duration>("duration").Field<&Timeline::tracks>("tracks");
}

void TimelineDirector::Reflect(base::TypeBuilder<TimelineDirector>& type) {
    type.Base<Component>().Field<&TimelineDirector::timeline>("timeline");
}

}  // namespace engine
