/*
 * Turns queued events into the state that callers poll for a frame, and passes the same events to
 * the router for the UI's handlers. Inject only queues. BeginFrame ages the state of the last
 * frame and then takes the events in order; a Take that changes polled state does so before it
 * calls the router, so a handler that polls sees its own event applied. All of it rests on the one
 * State behind TheState.
 */
#include "engine/ui/input/input.h"

#include <algorithm>
#include <bitset>
#include <deque>
#include <vector>

#include "base/exception.h"
#include "engine/ui/input/router.h"

namespace engine::ui {
namespace {

using KeySet = std::bitset<static_cast<size_t>(Key::MouseMiddle) + 1>;

// A value outside the set counts as not set. A negative one becomes a huge index and fails the
// same test.
bool Has(const KeySet& keys, Key key) {
    return static_cast<size_t>(key) < keys.size() && keys[static_cast<size_t>(key)];
}

bool IsOver(const Touch& touch) { return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled; }

struct State {
    std::deque<InputEvent> queue;
    KeySet held, wentDown, wentUp;
    Vector2 mouse;
    std::vector<Touch> touches;
    Router router;

    // Must run before the frame's events are taken. Ended touches have had their last frame and
    // go; the others rest until an event moves them. What is held stays held.
    void Age() {
        wentDown.reset();
        wentUp.reset();
        std::erase_if(touches, IsOver);
        for (Touch& touch : touches) touch.phase = TouchPhase::Resting;
    }

    // The pointer leads into the vector, so it is good only until a touch is added or removed.
    Touch* FindTouch(int finger) {
        const auto found = std::ranges::find(touches, finger, &Touch::finger);
        return found == touches.end() ? nullptr : &*found;
    }

    /// A touch shows one phase in a frame, so its end waits until its beginning has been seen, and the reverse.
    bool MustWait(const InputEvent& event) {
        const auto* touch = std::get_if<Touch>(&event);
        const Touch* known = touch ? FindTouch(touch->finger) : nullptr;
        // If a finger begins and ends within one batch, the end stays at the front of the queue
        // and holds back everything behind it, which keeps the order. By the next frame Age has
        // made the touch Resting, and the end is taken.
        return known && (IsOver(*known) || (known->phase == TouchPhase::Began && IsOver(*touch)));
    }

    void Take(const MouseMove& move) {
        mouse = move.position;
        router.Move(Router::kMouse, mouse);
    }

    void Take(const WheelTurn& turn) { Router::Scroll(mouse, turn.notches); }
    void Take(const TextEntry& entry) { Router::Type(entry); }

    void Take(const KeyChange& change) {
        // The search needs AllKeys in ascending order. It also keeps the index within the sets,
        // since codes that belong to no key are dropped here.
        if (change.key == Key::None || !std::ranges::binary_search(AllKeys(), change.key)) return;
        const auto index = static_cast<size_t>(change.key);
        // A repeat finds the key already held, so it is no edge and WentDown stays false for it.
        const bool edge = held[index] != change.down;
        held[index] = change.down;
        if (edge) (change.down ? wentDown : wentUp).set(index);

        if (change.key == Key::MouseLeft && edge) {
            change.down ? router.Press(Router::kMouse, mouse) : router.Release(Router::kMouse, mouse);
        } else if (change.key < Key::MouseLeft && change.down) {
            // Relies on the mouse buttons coming last in Key. Repeats are passed on as well, so a
            // held key keeps acting on the focused object.
            Router::Type(change.key);
        }
    }

    void Take(const Touch& touch) {
        Touch* known = FindTouch(touch.finger);
        if (!known) {
            // A finger becomes known only by beginning; a stray move or end of an unknown one is
            // ignored.
            if (touch.phase != TouchPhase::Began) return;
            touches.push_back(touch);
            return router.Press(touch.finger, touch.position);
        }
        known->position = touch.position;
        if (IsOver(touch)) {
            known->phase = touch.phase;
            router.Release(touch.finger, touch.position, touch.phase == TouchPhase::Cancelled);
            // Comes after Release, which still needs the pointer's entry. The touch itself stays
            // listed until the next Age.
            return router.Forget(touch.finger);
        }
        // A touch that begins and moves in one frame still shows as Began, with the newer
        // position, so that polling does not miss its start.
        if (known->phase != TouchPhase::Began) known->phase = TouchPhase::Moved;
        router.Move(touch.finger, touch.position);
    }
};

State& TheState() {
    static State state;
    return state;
}

struct NamedButton {
    std::string_view name;
    Key key;
    Key alternative = Key::None;
    bool takesTouches = false;
};

// The test says which touches count for a button that takes them. A button without an alternative
// looks up None, which is never set because Take refuses it.
template <class TouchTest>
bool TestButton(std::string_view name, const KeySet& keys, TouchTest test) {
    static constexpr NamedButton kButtons[] = {{"Fire1", Key::MouseLeft, Key::LeftControl, true},
                                               {"Space", Key::Space},
                                               {"Return", Key::Return},
                                               {"Escape", Key::Escape}};
    const auto* button = std::ranges::find(kButtons, name, &NamedButton::name);
    if (button == std::end(kButtons)) throw base::ArgumentError("There is no input button '" + std::string(name) + "'");
    return Has(keys, button->key) || Has(keys, button->alternative) ||
           (button->takesTouches && std::ranges::any_of(TheState().touches, test));
}

}  // namespace

void Input::Inject(InputEvent event) { TheState().queue.push_back(std::move(event)); }

// When all three are taken in one frame, WentDown and WentUp are both true in it and Held is
// already false.
void Input::InjectClick(Vector2 screenPoint) {
    Inject(MouseMove{screenPoint});
    Inject(KeyChange{Key::MouseLeft, true});
    Inject(KeyChange{Key::MouseLeft, false});
}

bool Input::Held(Key key) { return Has(TheState().held, key); }
bool Input::WentDown(Key key) { return Has(TheState().wentDown, key); }
bool Input::WentUp(Key key) { return Has(TheState().wentUp, key); }

bool Input::ButtonHeld(std::string_view name) {
    return TestButton(name, TheState().held, [](const Touch& touch) { return !IsOver(touch); });
}

bool Input::ButtonWentDown(std::string_view name) {
    return TestButton(name, TheState().wentDown, [](const Touch& touch) { return touch.phase == TouchPhase::Began; });
}

bool Input::ButtonWentUp(std::string_view name) { return TestButton(name, TheState().wentUp, IsOver); }

Vector2 Input::MousePosition() { return TheState().mouse; }
// The span views the state's own vector, so it must not be kept into the next frame.
std::span<const Touch> Input::Touches() { return TheState().touches; }

void Input::BeginFrame() {
    State& state = TheState();
    state.Age();
    // What the handlers inject belongs to the next frame.
    for (size_t left = state.queue.size(); left > 0 && !state.MustWait(state.queue.front()); --left) {
        // The event leaves the queue before its handlers run, so whatever they inject lines up
        // behind the events still waiting.
        const InputEvent event = std::move(state.queue.front());
        state.queue.pop_front();
        std::visit([&state](const auto& taken) { state.Take(taken); }, event);
    }
}

// The router's pointers go too, without any handler being told of an exit or a release.
void Input::Reset() { TheState() = {}; }

}  // namespace engine::ui
