#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

/// A named clip and how far it has played.
struct AnimationState {
    std::string name;
    float length = 1;
    bool loop = false;
    /// Negative plays backward.
    float speed = 1;
    float time = 0;

    static void Reflect(base::TypeBuilder<AnimationState>& type);
};

/// Plays one of its states at a time, in game time, while enabled. It keeps the clock and moves nothing.
class Animation : public Component {
public:
    /// The first is the default.
    std::vector<AnimationState> states;

    /// Null without such a state.
    [[nodiscard]] AnimationState* FindState(std::string_view name);

    /// Restarts a state, or without a name the default one. False, and nothing changes, when there is none.
    /// A state whose speed is negative at its first step begins at its end.
    bool Play(std::string_view name = {});
    [[nodiscard]] bool IsPlaying(std::string_view name) const { return _playing && _current == name; }
    /// Puts a state at a share of its length. False when there is none.
    bool SetNormalizedTime(std::string_view name, float share);

    static void Reflect(base::TypeBuilder<Animation>& type);

protected:
    void OnUpdate() override;

private:
    std::string _current;
    bool _playing = false;
    bool _justStarted = false;
};

}  // namespace engine
