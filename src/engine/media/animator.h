#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class Animator;

struct AnimatorStateInfo {
    std::string name;
    float length = 0;
    /// How many times over the state has played.
    float normalizedTime = 0;
};

/// Attached to a state of an animator, which owns it. In each frame of its state it gets an update, a move and an
/// inverse-kinematics pass, in that order.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;

    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void OnStateMove(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void OnStateIK(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}

    static void Reflect(base::TypeBuilder<StateBehaviour>&) {}
};

/// Leads to the state `to` once the parameter has the value.
struct AnimatorTransition {
    std::string parameter;
    bool value = true;
    std::string to;

    static void Reflect(base::TypeBuilder<AnimatorTransition>& type);
};

struct AnimatorState {
    std::string name;
    float length = 1;
    std::vector<AnimatorTransition> transitions;
    std::vector<std::shared_ptr<StateBehaviour>> behaviours;

    static void Reflect(base::TypeBuilder<AnimatorState>& type);
};

/// A state machine of one layer over boolean parameters, which runs in game time while enabled and takes at most one
/// transition in a frame. It keeps the clock and moves nothing.
class Animator : public Component {
public:
    /// It begins in the first.
    std::vector<AnimatorState> states;
    float speed = 1;

    /// The same number for the same name, throughout a run.
    [[nodiscard]] static int ParameterId(std::string_view name);
    [[nodiscard]] bool GetBool(int parameter) const { return _trueParameters.contains(parameter); }
    void SetBool(int parameter, bool value);

    /// Absent before the first frame.
    [[nodiscard]] const std::optional<AnimatorStateInfo>& CurrentState() const { return _current; }

    static void Reflect(base::TypeBuilder<Animator>& type);

protected:
    void OnUpdate() override;

private:
    [[nodiscard]] const AnimatorState* FindState(std::string_view name) const;
    [[nodiscard]] const AnimatorState* NextState() const;
    void Notify(void (StateBehaviour::*notification)(Animator&, const AnimatorStateInfo&, int));

    std::set<int> _trueParameters;
    std::optional<AnimatorStateInfo> _current;
};

}  // namespace engine
