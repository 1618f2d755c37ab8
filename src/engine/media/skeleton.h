#pragma once

#include <map>
#include <string>

#include "engine/media/animation.h"

namespace engine {

/// The animations that a figure of bones has. A data asset, shared by its handles.
class Skeleton : public Object {
public:
    /// Their lengths in seconds, by name.
    std::map<std::string, float> animations;

    static void Reflect(base::TypeBuilder<Skeleton>& type);
};

/// Plays a skeleton's animations on numbered tracks, in game time, while enabled. It keeps the clock and moves nothing.
class SkeletalAnimation : public Component {
public:
    Handle<Skeleton> skeleton;
    /// Whether its animations are meant to repeat; for whoever sets them.
    bool loop = false;

    /// Starts the animation in place of the track's last. Throws ArgumentError when the skeleton has no such animation.
    void SetAnimation(int track, const std::string& name, bool repeats);
    /// Null for a track that has never had one.
    [[nodiscard]] const AnimationState* Track(int track) const;

    static void Reflect(base::TypeBuilder<SkeletalAnimation>& type);

protected:
    void OnUpdate() override;

private:
    std::map<int, AnimationState> _tracks;
};

}  // namespace engine
