#include "engine/media/skeleton.h"

#include <algorithm>
#include <cmath>

#include "base/exception.h"
#include "base/reflection/type_builder.h"
#include "engine/loop/time.h"

namespace engine {

void Skeleton::Reflect(base::TypeBuilder<Skeleton>& type) {
    type.Base<Object>().Field<&Skeleton::animations>("animations");
}

void SkeletalAnimation::Reflect(base::TypeBuilder<SkeletalAnimation>& type) {
    type.Base<Component>().Field<&SkeletalAnimation::skeleton>("skeleton").Field<&SkeletalAnimation::loop>("loop");
}

void SkeletalAnimation::SetAnimation(int track, const std::string& name, bool repeats) {
    if (!skeleton || !skeleton->animations.contains(name)) throw base::ArgumentError("No animation is called " + name);
    _tracks[track] = {.name = name, .length = skeleton->animations[name], .loop = repeats};
}

const AnimationState* SkeletalAnimation::Track(int track) const {
    const auto found = _tracks.find(track);
    return found == _tracks.end() ? nullptr : &found->second;
}

void SkeletalAnimation::OnUpdate() {
    for (auto& [track, state] : _tracks) {
        const float time = state.time + Time::Delta();
        state.time = state.loop && state.length > 0 ? std::fmod(time, state.length) : std::min(time, state.length);
    }
}

}  // namespace engine
