#pragma once

#include "base/enum_names.h"
#include "engine/async/task.h"
#include "engine/scene/component.h"
#include "engine/ui/bindable_event.h"

namespace lumbra {

/// Fades a canvas group, an image or a raw image in or out in real time. The target is activated before it fades in
/// and deactivated once it has faded out.
///
/// A fade is refused while another runs. One that cannot start or is cut off, because this component's object is
/// inactive, leaves the state as it was before and raises nothing.
class Fade : public engine::Component {
public:
    enum class EFadeType { In = 0, Out = 1 };
    enum class EFadeTargetType { CavnasGroup = 0, Image = 1, RawImage = 2 };
    enum class EFadeState { FadingIn = 0, FadeInComplete = 1, FadingOut = 2, FadeOutComplete = 3 };

    float Duration = 0.618f;
    bool PlayOnEnable = false;
    /// Both are raised before the state changes.
    engine::ui::BindableEvent<> OnAfterFadeIn;
    engine::ui::BindableEvent<> OnAfterFadeOut;
    EFadeState fadeState = EFadeState::FadeOutComplete;

    /// The target's opacity. When it lacks the component, both write an error to the console and this gives 1.
    [[nodiscard]] float Alpha() const;
    void SetAlpha(float alpha);

    /// Fades in the authored direction.
    void Play();
    /// When there is nothing to fade, `onComplete` runs at once.
    void FadeIn(base::Callback<void()> onComplete = {});
    void FadeOut(base::Callback<void()> onComplete = {});
    /// Jumps to the end of a fade without events. It switches this component's own object, not the target.
    void Setup(bool fadeIn);

    static void Reflect(base::TypeBuilder<Fade>& type);

protected:
    void OnEnable() override;

private:
    void Begin(bool fadeIn, base::Callback<void()> onComplete);
    engine::Task<> FadeRoutine(bool fadeIn, base::Callback<void()> onComplete);
    void Finish(bool fadeIn);

    EFadeType _fadeType = EFadeType::In;
    EFadeTargetType _fadeTargetType = EFadeTargetType::CavnasGroup;
    base::Handle<engine::SceneObject> _target;
};

ENUM_NAMES(Fade::EFadeType, In, Out)
ENUM_NAMES(Fade::EFadeTargetType, CavnasGroup, Image, RawImage)
ENUM_NAMES(Fade::EFadeState, FadingIn, FadeInComplete, FadingOut, FadeOutComplete)

}  // namespace lumbra
