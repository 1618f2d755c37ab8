/*
 * Fades a target's alpha in or out over real time, one fade at a time. Play, FadeIn and FadeOut
 * all pass through Begin, which refuses, skips or starts the routine; the routine sets the alpha
 * each frame and Finish settles the end values. The shared state guards against overlap, so it
 * must leave its fading values however the routine ends, or every later fade would be refused.
 */
#include "ui/components/fade.h"

#include "base/scope_guard.h"
#include "base/text/format.h"
#include "engine/async/routine.h"
#include "engine/async/waits.h"
#include "engine/loop/console.h"
#include "engine/loop/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace lumbra {
namespace {

using base::Handle;
using engine::Console;
using engine::SceneObject;
using engine::Time;

// Logs on every failed lookup, so a fade on a target without the component logs each frame.
template <class T>
Handle<T> FindOrReport(const Handle<SceneObject>& target, std::string_view error) {
    const Handle<T> component = target ? target->FindComponent<T>() : nullptr;
    if (!component) Console::Error(error);
    return component;
}

Handle<engine::ui::CanvasGroup> GroupOn(const Handle<SceneObject>& target) {
    return FindOrReport<engine::ui::CanvasGroup>(target, "Can not get CanvasGroup!");
}

Handle<engine::ui::Graphic> GraphicOn(const Handle<SceneObject>& target, Fade::EFadeTargetType type) {
    if (type == Fade::EFadeTargetType::RawImage) {
        return FindOrReport<engine::ui::RawImage>(target, "Can not get RawImage!");
    }
    return FindOrReport<engine::ui::Image>(target, "Can not get Image!");
}

// Called with the opposite direction, it gives the state a fade starts from, which is how an
// interrupted fade is rolled back.
Fade::EFadeState StateAfter(bool fadeIn) {
    return fadeIn ? Fade::EFadeState::FadeInComplete : Fade::EFadeState::FadeOutComplete;
}

}  // namespace

float Fade::Alpha() const {
    if (_fadeTargetType == EFadeTargetType::CavnasGroup) {
        const auto group = GroupOn(_target);
        return group ? group->alpha : 1;
    }
    const auto graphic = GraphicOn(_target, _fadeTargetType);
    return graphic ? graphic->Alpha() : 1;
}

void Fade::SetAlpha(float alpha) {
    if (_fadeTargetType == EFadeTargetType::CavnasGroup) {
        if (const auto group = GroupOn(_target)) group->alpha = alpha;
    } else if (const auto graphic = GraphicOn(_target, _fadeTargetType)) {
        graphic->SetAlpha(alpha);
    }
}

void Fade::OnEnable() {
    if (PlayOnEnable) Play();
}

void Fade::Play() { Begin(_fadeType == EFadeType::In, {}); }

void Fade::FadeIn(base::Callback<void()> onComplete) { Begin(true, std::move(onComplete)); }

void Fade::FadeOut(base::Callback<void()> onComplete) { Begin(false, std::move(onComplete)); }

// Jumps to an end state without events or a callback. The state is assigned last because stopping
// a running fade may change it through that routine's guard.
void Fade::Setup(bool fadeIn) {
    StopAllRoutines();
    SetAlpha(fadeIn ? 1 : 0);
    Owner().SetActive(fadeIn);
    fadeState = StateAfter(fadeIn);
}

void Fade::Begin(bool fadeIn, base::Callback<void()> onComplete) {
    if (!_target) return;
    if (fadeState == EFadeState::FadingIn || fadeState == EFadeState::FadingOut) {
        return Console::Error(fadeIn ? "FadeIn failed! Can not fade in before last fade operation complete!"
                                     : "FadeOut failed! Can not fade out before last fade operation complete!");
    }
    if (fadeState == StateAfter(fadeIn)) return onComplete();

    StopAllRoutines();
    // Set before the target is activated: if that triggers OnEnable here, the nested Play is
    // refused instead of starting a second fade.
    fadeState = fadeIn ? EFadeState::FadingIn : EFadeState::FadingOut;
    if (fadeIn) _target->SetActive(true);
    // Without an active object to carry the routine, the state is put back, so that later fades
    // are not refused.
    if (!Owner().IsActiveInScene()) fadeState = StateAfter(!fadeIn);
    StartRoutine(FadeRoutine(fadeIn, std::move(onComplete)));
}

engine::Task<> Fade::FadeRoutine(bool fadeIn, base::Callback<void()> onComplete) {
    // If the routine is cut off or throws, the state returns to where the fade began, and it can
    // be tried again.
    base::ScopeGuard cutOff([this, fadeIn] { fadeState = StateAfter(!fadeIn); });
    const double begin = Time::Real();
    const double duration = Duration;
    // With a duration of 0.5, at 0.1 s progress is 0.2, giving alpha 0.2 fading in or 0.8 fading
    // out. A zero duration skips the loop and its division.
    for (double now = begin; now < begin + duration; now = Time::Real()) {
        const auto progress = static_cast<float>((now - begin) / duration);
        SetAlpha(fadeIn ? progress : 1 - progress);
        co_await engine::NextFrame();
    }
    Finish(fadeIn);
    cutOff.Dismiss();

    Console::Log(base::Format("FadeRoutine: onComplete={0}", onComplete ? base::Value(onComplete) : base::Value()));
    // Called when the state is already complete, so the callback may begin the opposite fade.
    onComplete();
}

// The events are raised while the state still says fading, so a fade begun by a handler is
// refused. After a fade-out the target is hidden only once they have run, and it is tested again
// in case a handler destroyed it.
void Fade::Finish(bool fadeIn) {
    SetAlpha(fadeIn ? 1 : 0);
    (fadeIn ? OnAfterFadeIn : OnAfterFadeOut).Raise();
    if (!fadeIn && _target) _target->SetActive(false);
    fadeState = StateAfter(fadeIn);
}

}  // namespace lumbra
