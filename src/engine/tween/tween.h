#pragma once

#include <memory>
#include <vector>

#include "base/callback.h"
#include "engine/async/future.h"
#include "engine/scene/object.h"

namespace engine {

class Transform;
namespace ui {
class Graphic;
}

/// One leg of a tween: a change at an even pace, from whatever the value is when the leg begins.
struct TweenStep {
    /// Sets the value for a progress from 0 to 1.
    using Apply = base::Callback<void(float)>;

    float seconds = 0;
    base::Callback<Apply()> begin;
};

[[nodiscard]] TweenStep ScaleTo(Transform& transform, float scale, float seconds);
[[nodiscard]] TweenStep AlphaTo(ui::Graphic& graphic, float alpha, float seconds);
[[nodiscard]] TweenStep Hold(float seconds);

/// A sequence of steps that plays in game time, from the next frame on, whether its target is active or not.
///
///     const bool completed = co_await Tween::Play(*logo, {AlphaTo(*logo, 1, 0.5f), Hold(2)}).Ended();
///
/// It is killed with its target. Dropping this handle leaves it playing. Main thread only.
class Tween {
public:
    Tween() = default;

    static Tween Play(Object& target, std::vector<TweenStep> steps);
    static void KillAll(const Object& target);

    /// Leaves the values where they are.
    void Kill() const;
    [[nodiscard]] bool IsPlaying() const;
    /// True when the last step has completed, false when the tween was killed.
    [[nodiscard]] Future<bool> Ended() const { return _ended.GetFuture(); }

private:
    static Task<> Run(Tween tween, std::vector<TweenStep> steps);

    Handle<Object> _target;
    Completion<bool> _ended;
};

}  // namespace engine
