#pragma once

#include <map>

#include "engine/ui/input/handlers.h"
#include "engine/ui/input/input.h"

namespace engine::ui {

/// Turns raw input into the UI's events. Input owns the one there is. Main thread only.
class Router {
public:
    /// Fingers are pointers under their own numbers.
    static constexpr long kMouse = -1L << 32;

    void Move(long pointer, Vector2 position);
    void Press(long pointer, Vector2 position);
    /// A cancelled press ends without a click.
    void Release(long pointer, Vector2 position, bool cancelled = false);
    /// Ends the hovering of a finger that has left the screen.
    void Forget(long pointer);

    static void Scroll(Vector2 position, Vector2 notches);
    static void Type(Key key);
    static void Type(const TextEntry& entry);

private:
    /// The objects that a pointer has to do with, by the kind of their handlers.
    struct Pointer {
        PointerEvent event;
        base::Handle<SceneObject> hovered;
        base::Handle<SceneObject> pressed;
        base::Handle<SceneObject> clicked;
        base::Handle<SceneObject> dragged;
        bool dragging = false;
    };

    static void Hover(Pointer& pointer, const base::Handle<SceneObject>& object);
    static void Drag(Pointer& pointer);

    std::map<long, Pointer> _pointers;
};

}  // namespace engine::ui
