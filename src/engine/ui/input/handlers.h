#pragma once

#include <string_view>

#include "base/handle.h"
#include "engine/math/vector.h"
#include "engine/ui/input/keys.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

// A component takes UI events by deriving from these. A pointer event goes to the enabled handlers on the nearest
// object, from the graphic that was hit upward, that has any. Pointers are the left mouse button and the fingers.
namespace engine::ui {

struct PointerEvent {
    /// In screen pixels from the bottom left.
    Vector2 position{};
    Vector2 pressPosition{};
    /// The camera of the canvas that was pressed; absent for an overlay.
    base::Handle<Camera> pressCamera;
};

class PressHandler {
public:
    virtual void OnPointerDown(const PointerEvent& event) = 0;
    /// Follows every down, wherever the pointer is by then.
    virtual void OnPointerUp(const PointerEvent&) {}

protected:
    ~PressHandler() = default;
};

class ClickHandler {
public:
    /// The pointer was pressed and released over the object, and dragged nothing else in between.
    virtual void OnPointerClick(const PointerEvent& event) = 0;

protected:
    ~ClickHandler() = default;
};

class DragHandler {
public:
    virtual void OnDragStart(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnDragEnd(const PointerEvent&) {}

protected:
    ~DragHandler() = default;
};

class HoverHandler {
public:
    virtual void OnPointerEnter(const PointerEvent& event) = 0;
    virtual void OnPointerExit(const PointerEvent& event) = 0;

protected:
    ~HoverHandler() = default;
};

class WheelHandler {
public:
    virtual void OnWheel(Vector2 notches) = 0;

protected:
    ~WheelHandler() = default;
};

/// Takes the keyboard while its object has the focus, which a press on it gives and a press elsewhere takes away.
class FocusHandler {
public:
    virtual void OnFocusGained() {}
    virtual void OnFocusLost() {}
    /// A key went down or repeats. Input::Held tells the modifiers.
    virtual void OnKey(Key) {}
    virtual void OnText(std::string_view) {}
    /// What the input method is composing; empty when it has ended.
    virtual void OnComposition(std::string_view) {}

protected:
    ~FocusHandler() = default;
};

/// The object that has the keyboard. Main thread only.
class Focus {
public:
    [[nodiscard]] static base::Handle<SceneObject> Current();
    /// Absent takes the focus away.
    static void Set(const base::Handle<SceneObject>& object);
};

}  // namespace engine::ui
