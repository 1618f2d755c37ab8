#pragma once

#include "base/enum_names.h"
#include "engine/assets/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input/handlers.h"

namespace engine::ui {

class Image;

/// How a control shows its state on its target graphic.
enum class Transition { None, Tint, SpriteSwap };
ENUM_NAMES(Transition, None, Tint, SpriteSwap)

struct StateTints {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.94f, 0.94f, 0.94f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color selected{1, 1, 1, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};

    static void Reflect(base::TypeBuilder<StateTints>& type);
};

/// A state without a sprite shows the image's own.
struct StateSprites {
    base::Handle<Sprite> highlighted;
    base::Handle<Sprite> pressed;
    base::Handle<Sprite> selected;
    base::Handle<Sprite> disabled;

    static void Reflect(base::TypeBuilder<StateSprites>& type);
};

/// The base of the controls: it can be pointed at, pressed, focused and locked, and shows which.
///
/// A derived class that overrides one of the steps or handlers calls this one's. Main thread only.
class Selectable : public Element, public PressHandler, public HoverHandler, public FocusHandler {
public:
    Transition transition = Transition::Tint;
    StateTints tints;
    StateSprites sprites;
    /// The graphic on the same object, unless another is set.
    base::Handle<Graphic> stateGraphic;

    [[nodiscard]] bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    /// Enabled, interactable, and not locked by a canvas group.
    [[nodiscard]] bool IsUsable() const;
    /// The target graphic, when that is an image.
    [[nodiscard]] base::Handle<Image> TargetImage() const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

    static void Reflect(base::TypeBuilder<Selectable>& type);

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    [[nodiscard]] base::Handle<Graphic> Target() const;
    [[nodiscard]] State CurrentState() const;
    void Show(State state);

    bool _interactable = true;
    bool _pressed = false;
    bool _hovered = false;
};

}  // namespace engine::ui
