/*
 * Keeps the playing time of named clips. Play picks a state and rewinds it, and each OnUpdate then
 * advances that state by game time until it reaches an end or, when looping, wraps round. The
 * current state is remembered by name and looked up every frame, so `states` may be changed
 * meanwhile; if the name is gone, time stands still. Of two states with one name, the first is
 * used.
 */
#include "engine/media/animation.h"

#include "base/reflection/type_builder.h"
#include "engine/loop/time.h"
#include "engine/math/scalar.h"

namespace engine {

AnimationState* Animation::FindState(std::string_view name) {
    for (AnimationState& state : states) {
        if (state.name == name) return &state;
    }
    return nullptr;
}

bool Animation::Play(std::string_view name) {
    // With no states at all, an empty name falls through to FindState, which finds nothing.
    AnimationState* state = name.empty() && !states.empty() ? &states.front() : FindState(name);
    if (!state) return false;
    state->time = 0;
    _current = state->name;
    _playing = _justStarted = true;
    return true;
}

bool Animation::SetNormalizedTime(std::string_view name, float share) {
    AnimationState* state = FindState(name);
    if (!state) return false;
    state->time = share * state->length;
    // A position set after Play must survive the first update, which would otherwise send a
    // backward state to its end.
    if (name == _current) _justStarted = false;
    return true;
}

void Animation::OnUpdate() {
    AnimationState* state = _playing ? FindState(_current) : nullptr;
    if (!state) return;
    // Checked here and not in Play, so that a speed set just after Play still counts.
    if (std::exchange(_justStarted, false) && state->speed < 0) state->time = state->length;

    const float time = state->time + state->speed * Time::Delta();
    // Without a length there is nothing to wrap in, and Repeat would divide by zero.
    const bool wraps = state->loop && state->length > 0;
    state->time = wraps ? Repeat(time, state->length) : Clamp(time, 0.0f, state->length);
    // Tests the time before clamping: with a length of 1, 0.98 + 0.05 gives 1.03, which stops at 1
    // or, looping, goes on from 0.03.
    _playing = wraps || (state->speed < 0 ? time > 0 : time < state->length);
}

void AnimationState::Reflect(base::TypeBuilder<AnimationState>& type) {
    type.Field<&AnimationState::name>("name")
        .Field<&AnimationState::length>("length")
        .Field<&AnimationState::loop>("loop")
        .Field<&AnimationState::speed>("speed");
}

void Animation::Reflect(base::TypeBuilder<Animation>& type) {
    type.Base<Component>().Field<&Animation::states>("states");
}

}  // namespace engine
