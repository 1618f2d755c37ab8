/*
 * Runs a state machine whose transitions depend on boolean parameters. Each OnUpdate asks
 * NextState for a change, tells the behaviours of the old and new states about it, advances the
 * clock and then sends the update, move and IK notifications. `_current` holds copies of the
 * state's name and length, not a pointer, because behaviours receive the animator itself and may
 * alter `states`.
 */
#include "engine/media/animator.h"

#include <map>

#include "base/reflection/type_builder.h"
#include "engine/loop/time.h"

namespace engine {

int Animator::ParameterId(std::string_view name) {
    static std::map<std::string, int> ids;
    // Numbers start at 1 and are shared by all animators. The size is read before the insertion,
    // so the first name gets 1.
    return ids.try_emplace(std::string(name), static_cast<int>(ids.size()) + 1).first->second;
}

void Animator::SetBool(int parameter, bool value) {
    // Only true parameters are stored, so one that was never set reads as false and satisfies a
    // transition that waits for false.
    if (value) {
        _trueParameters.insert(parameter);
    } else {
        _trueParameters.erase(parameter);
    }
}

const AnimatorState* Animator::FindState(std::string_view name) const {
    for (const AnimatorState& state : states) {
        if (state.name == name) return &state;
    }
    return nullptr;
}

const AnimatorState* Animator::NextState() const {
    const AnimatorState* current = _current ? FindState(_current->name) : nullptr;
    // Applies to the first frame, and also when the current state has been removed or renamed.
    if (!current) return states.empty() ? nullptr : &states.front();
    for (const AnimatorTransition& transition : current->transitions) {
        // The first transition that holds decides. If its target does not exist, the state stays
        // and later transitions are not tried.
        if (GetBool(ParameterId(transition.parameter)) == transition.value) return FindState(transition.to);
    }
    return nullptr;
}

void Animator::OnUpdate() {
    if (const AnimatorState* next = NextState()) {
        // Copied before the exit notification, since a behaviour may change `states` and leave
        // `next` dangling.
        AnimatorStateInfo entered{next->name, next->length};
        Notify(&StateBehaviour::OnStateExit);
        _current = std::move(entered);
        Notify(&StateBehaviour::OnStateEnter);
    }
    // With a length of 2 and a speed of 1, half a second adds 0.25. The sum is not wrapped, so 2.5
    // means halfway through the third round.
    if (_current && _current->length > 0) _current->normalizedTime += speed * Time::Delta() / _current->length;
    Notify(&StateBehaviour::OnStateUpdate);
    Notify(&StateBehaviour::OnStateMove);
    Notify(&StateBehaviour::OnStateIK);
}

void Animator::Notify(void (StateBehaviour::*notification)(Animator&, const AnimatorStateInfo&, int)) {
    const AnimatorState* state = _current ? FindState(_current->name) : nullptr;
    if (!state) return;
    // The copy keeps the list and its behaviours alive while one of them edits the state.
    for (const auto& behaviour : std::vector(state->behaviours)) {
        // Asked before each call, because the previous behaviour may have destroyed the animator.
        // The layer is always 0.
        if (behaviour && !IsDestroyed()) ((*behaviour).*notification)(*this, *_current, 0);
    }
}

void AnimatorTransition::Reflect(base::TypeBuilder<AnimatorTransition>& type) {
    type.Field<&AnimatorTransition::parameter>("parameter")
        .Field<&AnimatorTransition::value>("value")
        .Field<&AnimatorTransition::to>("to");
}

void AnimatorState::Reflect(base::TypeBuilder<AnimatorState>& type) {
    type.Field<&AnimatorState::name>("name")
        .Field<&AnimatorState::length>("length")
        .Field<&AnimatorState::transitions>("transitions")
        .Field<&AnimatorState::behaviours>("behaviours");
}

void Animator::Reflect(base::TypeBuilder<Animator>& type) {
    type.Base<Component>().Field<&Animator::states>("states").Field<&Animator::speed>("speed");
}

}  // namespace engine
