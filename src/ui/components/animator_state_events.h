#pragma once

#include "engine/media/animator.h"

namespace lumbra::UtilityLibs {

/// Derive from this to hear, on an animator's object, of the states that carry an adaptor.
class AnimatorStateEventListener : public engine::Component {
public:
    virtual void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void OnStateMove(engine::Animator&, const engine::AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void OnStateIK(engine::Animator&, const engine::AnimatorStateInfo&, int /*layerIndex*/) {}
};

/// Passes a state's notifications to the listener that the animator's object had when the state was entered.
class AnimatorStateEventAdaptor : public engine::StateBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override {
        _listener = animator.FindComponent<AnimatorStateEventListener>();
        if (_listener) _listener->OnStateEnter(animator, state, layerIndex);
    }
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override {
        if (_listener) _listener->OnStateUpdate(animator, state, layerIndex);
    }
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override {
        if (_listener) _listener->OnStateExit(animator, state, layerIndex);
    }
    void OnStateMove(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override {
        if (_listener) _listener->OnStateMove(animator, state, layerIndex);
    }
    void OnStateIK(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override {
        if (_listener) _listener->OnStateIK(animator, state, layerIndex);
    }

private:
    base::Handle<AnimatorStateEventListener> _listener;
};

}  // namespace lumbra::UtilityLibs
