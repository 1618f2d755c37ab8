#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/math/vector.h"
#include "engine/ui/input/keys.h"

namespace engine::ui {

enum class TouchPhase { Began, Moved, Resting, Ended, Cancelled };

struct Touch {
    int finger = 0;
    Vector2 position{};
    TouchPhase phase = TouchPhase::Began;
};

struct MouseMove {
    Vector2 position{};
};

struct WheelTurn {
    /// Positive is rightward and away from the user.
    Vector2 notches{};
};

/// A key or mouse button goes down or up. A held key repeats by going down again.
struct KeyChange {
    Key key = Key::None;
    bool down = true;
};

struct TextEntry {
    std::string text;
    /// The input method is still composing it: it replaces the last such text and is not yet typed.
    bool composing = false;
};

/// Positions are in screen pixels from the bottom left.
using InputEvent = std::variant<MouseMove, WheelTurn, KeyChange, Touch, TextEntry>;

/// The mouse, the touches and the keys, as they stand in this frame. Main thread only.
class Input {
public:
    /// Queues an event for the start of the next frame. The window's own events come this way too.
    static void Inject(InputEvent event);
    /// Queues a move to the point and a press and release of the left button.
    static void InjectClick(Vector2 screenPoint);

    [[nodiscard]] static bool Held(Key key);
    [[nodiscard]] static bool WentDown(Key key);
    [[nodiscard]] static bool WentUp(Key key);

    /// The same for a named button. "Fire1" is the left mouse button, the left control key or a touch; "Space",
    /// "Return" and "Escape" are those keys. Any other name throws ArgumentError.
    [[nodiscard]] static bool ButtonHeld(std::string_view name);
    [[nodiscard]] static bool ButtonWentDown(std::string_view name);
    [[nodiscard]] static bool ButtonWentUp(std::string_view name);

    [[nodiscard]] static Vector2 MousePosition();
    /// Oldest first. A touch is listed for one frame as Began and for one last frame as Ended or Cancelled.
    [[nodiscard]] static std::span<const Touch> Touches();

    /// Takes in the queued events and hands them to the UI. The display calls it as a frame begins.
    static void BeginFrame();
    /// Forgets all state, queued events included.
    static void Reset();
};

}  // namespace engine::ui
