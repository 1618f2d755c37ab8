/*
 * Finds the objects that input concerns and calls their handlers. Press records in the pointer's
 * entry the nearest object for each kind of handler, and later moves and the release work from
 * that record, with a new hit test for hovering and for the click. Keys and text skip the pointers
 * and go to the focused object.
 */
#include "engine/ui/input/router.h"

#include <utility>

#include "engine/loop/console.h"
#include "engine/ui/canvas.h"

namespace engine::ui {
namespace {

/// A press that strays less than this many pixels is no drag.
constexpr float kDragThreshold = 10;

Handle<SceneObject> focused;

template <class Handler>
Handler* AsHandler(const Handle<Component>& component) {
    // The handler classes are no bases of Component, so the cast goes sideways through the
    // object's real type.
    return component && component->IsActiveAndEnabled() ? dynamic_cast<Handler*>(component.Get()) : nullptr;
}

template <class Handler>
Handle<SceneObject> NearestWith(const Handle<Graphic>& hit) {
    if (!hit) return nullptr;
    for (const auto& component : hit->Owner().FindComponentsAbove<Component>()) {
        if (AsHandler<Handler>(component)) return &component->Owner();
    }
    return nullptr;
}

// Whether a component is enabled is checked just before its own call, so one handler can switch
// off a later one.
template <class Handler, class... Parameters, class... Args>
void Send(const Handle<SceneObject>& object, void (Handler::*method)(Parameters...), const Args&... args) {
    if (!object) return;
    for (const auto& component : object->FindComponents<Component>()) {
        if (auto* handler = AsHandler<Handler>(component)) Guarded([&] { (handler->*method)(args...); });
    }
}

}  // namespace

// An inactive object loses the focus only from view: it is still remembered, and counts again once
// it is active.
Handle<SceneObject> Focus::Current() { return focused && focused->IsActiveInScene() ? focused : nullptr; }

void Focus::Set(const Handle<SceneObject>& object) {
    if (object == focused) return;
    Send(std::exchange(focused, object), &FocusHandler::OnFocusLost);
    // A handler of OnFocusLost may itself move the focus. The nested call has then told the newer
    // object, and this one must not hear of a gain.
    if (focused == object) Send(object, &FocusHandler::OnFocusGained);
}

void Router::Move(long id, Vector2 position) {
    Pointer& pointer = _pointers[id];
    pointer.event.position = position;
    Hover(pointer, NearestWith<HoverHandler>(Raycaster::HitAt(position)));
    if (pointer.dragged) Drag(pointer);
}

void Router::Press(long id, Vector2 position) {
    Pointer& pointer = _pointers[id];
    const Handle<Graphic> hit = Raycaster::HitAt(position);
    pointer.event = {position, position, hit ? hit->GetCanvas()->ViewCamera() : nullptr};
    pointer.pressed = NearestWith<PressHandler>(hit);
    pointer.clicked = NearestWith<ClickHandler>(hit);
    pointer.dragged = NearestWith<DragHandler>(hit);

    // A finger may have no move before its press, so this is where its enter is sent, ahead of the
    // down.
    Hover(pointer, NearestWith<HoverHandler>(hit));
    Focus::Set(NearestWith<FocusHandler>(hit));
    Send(pointer.pressed, &PressHandler::OnPointerDown, pointer.event);
}

void Router::Release(long id, Vector2 position, bool cancelled) {
    Pointer& pointer = _pointers[id];
    pointer.event.position = position;
    // The entry is cleared of its press before any handler runs, and the calls below work from the
    // copy.
    const Pointer ended = std::exchange(pointer, {pointer.event, pointer.hovered});
    // Settled before OnPointerUp, whose handler might move or hide the object. A drag that dropped
    // the clicked object leaves it absent here, so no click is sent.
    const bool clicks = !cancelled && NearestWith<ClickHandler>(Raycaster::HitAt(position)) == ended.clicked;

    Send(ended.pressed, &PressHandler::OnPointerUp, ended.event);
    if (clicks) Send(ended.clicked, &ClickHandler::OnPointerClick, ended.event);
    if (ended.dragging) Send(ended.dragged, &DragHandler::OnDragEnd, ended.event);
}

void Router::Forget(long id) {
    // The exit is sent while the entry still exists; erasing first would lose the hovered object.
    Hover(_pointers[id], nullptr);
    _pointers.erase(id);
}

void Router::Scroll(Vector2 position, Vector2 notches) {
    Send(NearestWith<WheelHandler>(Raycaster::HitAt(position)), &WheelHandler::OnWheel, notches);
}

void Router::Type(Key key) { Send(Focus::Current(), &FocusHandler::OnKey, key); }

void Router::Type(const TextEntry& entry) {
    Send(Focus::Current(), entry.composing ? &FocusHandler::OnComposition : &FocusHandler::OnText, entry.text);
}

void Router::Hover(Pointer& pointer, const Handle<SceneObject>& object) {
    if (object == pointer.hovered) return;
    Send(std::exchange(pointer.hovered, object), &HoverHandler::OnPointerExit, pointer.event);
    Send(object, &HoverHandler::OnPointerEnter, pointer.event);
}

void Router::Drag(Pointer& pointer) {
    if (!pointer.dragging) {
        // From a press at (100, 100), a move to (106, 107) is about 9.2 away and does nothing,
        // while (106, 108) is exactly 10 and starts the drag. Once started, the distance no longer
        // matters.
        if (Distance(pointer.event.position, pointer.event.pressPosition) < kDragThreshold) return;
        pointer.dragging = true;
        // Dragging a list by one of its buttons lets go of the button.
        if (pointer.clicked != pointer.dragged) pointer.clicked = nullptr;
        if (pointer.pressed != pointer.dragged) {
            // Emptying the record keeps Release from sending a second up.
            Send(std::exchange(pointer.pressed, nullptr), &PressHandler::OnPointerUp, pointer.event);
        }
        Send(pointer.dragged, &DragHandler::OnDragStart, pointer.event);
    }
    Send(pointer.dragged, &DragHandler::OnDrag, pointer.event);
}

}  // namespace engine::ui
