#pragma once

#include <ostream>
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/input/input.h"

// Builds and works a UI as a user would, in any test that runs an engine. Events take the ordinary input path, and each
// action runs the frame that delivers it, with the clock standing still. The screen is 1280 by 720 unless changed.
namespace support {

/// An overlay canvas with a raycaster, one unit to a pixel.
engine::ui::Canvas& MakeCanvas(const std::string& name = "Canvas");

/// A new last child, placed from the centre of its parent.
engine::ui::RectangleTransform& AddRectangle(const engine::Component& parent, engine::Vector2 position = {},
                                             engine::Vector2 size = {100, 100});

template <class T>
T& AddElement(const engine::Component& parent, engine::Vector2 position = {}, engine::Vector2 size = {100, 100}) {
    return *AddRectangle(parent, position, size).Owner().AddComponent<T>();
}

/// The screen point at the middle of the component's rectangle.
[[nodiscard]] engine::Vector2 CenterOf(const engine::Component& element);

void Send(engine::ui::InputEvent event);
void ClickAt(engine::Vector2 screenPoint);
/// Clicks where the element is. Whatever covers it gets the click instead.
void Click(const engine::Component& element);
void Drag(engine::Vector2 from, engine::Vector2 to);
/// Down and up again.
void PressKey(engine::ui::Key key);
void TypeText(const std::string& text);

/// What a capture shows at a screen point. To read many, take `Screen::Capture` once.
[[nodiscard]] engine::Pixel PixelAt(engine::Vector2 screenPoint);

}  // namespace support

namespace engine {

void PrintTo(Pixel pixel, std::ostream* out);

}  // namespace engine
