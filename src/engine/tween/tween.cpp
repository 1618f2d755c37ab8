/*
 * Plays lists of timed steps as detached coroutines that advance once a frame in scaled time.
 * Copies of a Tween share its completion, which ends with true after the last step and false when
 * killed. Each run keeps a copy in a common list, where KillAll finds it by target.
 */
#include "engine/tween/tween.h"

#include <list>

#include "base/scope_guard.h"
#include "engine/async/waits.h"
#include "engine/loop/time.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

// A list keeps its iterators valid, so each run can erase its own entry while others come and go.
std::list<Tween> playing;

/// Moves a property of `object` from its value at the step's beginning to `to`.
template <auto Get, auto Set, class T, class Value>
TweenStep MoveTo(T& object, Value to, float seconds) {
    return {seconds, base::Bind(&object, [&object, to] {
                // Read when the step begins, not when it is made, so a second ScaleTo starts where
                // the first one ended.
                const Value from = (object.*Get)();
                return base::Bind(&object, [&object, from, to](float progress) {
                    (object.*Set)(progress < 1 ? Lerp(from, to, progress) : to);
                });
            })};
}

}  // namespace

TweenStep ScaleTo(Transform& transform, float scale, float seconds) {
    return MoveTo<&Transform::LocalScale, &Transform::SetLocalScale>(transform, Vector3::All(scale), seconds);
}

TweenStep AlphaTo(ui::Graphic& graphic, float alpha, float seconds) {
    return MoveTo<&ui::Graphic::Alpha, &ui::Graphic::SetAlpha>(graphic, alpha, seconds);
}

TweenStep Hold(float seconds) { return {seconds, {}}; }

Tween Tween::Play(Object& target, std::vector<TweenStep> steps) {
    Tween tween;
    tween._target = &target;
    StartDetached(Run(tween, std::move(steps)));
    return tween;
}

void Tween::KillAll(const Object& target) {
    for (const Tween& tween : playing) {
        if (tween._target.Peek() == &target) tween.Kill();
    }
}

void Tween::Kill() const { _ended.SetResult(false); }

// A destroyed target ends the tween as well, without any call to Kill.
bool Tween::IsPlaying() const { return _target && !_ended.IsDone(); }

// The parameters are taken by value because they must outlive Play, whose locals are gone after
// the first wait.
Task<> Tween::Run(Tween tween, std::vector<TweenStep> steps) {
    // Runs on every way out, an exception included. After a full run it relies on the result that
    // was set first to stand.
    const base::ScopeGuard end([&tween, place = playing.insert(playing.end(), tween)] {
        tween.Kill();
        playing.erase(place);
    });

    double stepStart = Time::Scaled();
    co_await NextFrame();
    for (const TweenStep& step : steps) {
        const TweenStep::Apply apply = step.begin();
        // A step of 0 seconds never enters the loop, so there is no division by 0, and goes
        // straight to its end value.
        while (tween.IsPlaying() && Time::Scaled() < stepStart + step.seconds) {
            apply(static_cast<float>((Time::Scaled() - stepStart) / step.seconds));
            co_await NextFrame();
        }
        // A killed tween stops where it is and does not jump to the end value.
        if (!tween.IsPlaying()) co_return;
        apply(1);
        // What a long frame has left over goes to the next step, so the whole keeps its length.
        if (step.seconds > 0) stepStart += step.seconds;
    }
    tween._ended.SetResult(true);
}

}  // namespace engine
