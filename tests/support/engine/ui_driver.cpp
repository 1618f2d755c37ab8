/*
 * Builds small UI trees and plays a user's input into them. Every action ends in `Loop::RunFrame`,
 * so its effects are there when the call returns.
 */
#include "support/engine/ui_driver.h"

#include "engine/loop/loop.h"
#include "engine/ui/display/screen.h"

namespace support {

using namespace engine;
using namespace engine::ui;

Canvas& MakeCanvas(const std::string& name) {
    const auto object = SceneObject::Create(name);
    object->AddComponent<Raycaster>();
    return *object->AddComponent<Canvas>();
}

RectangleTransform& AddRectangle(const Component& parent, Vector2 position, Vector2 size) {
    RectangleTransform& rectangle = *SceneObject::Create()->AddComponent<RectangleTransform>();
    rectangle.SetParent(&parent.GetTransform(), Keep::Local);
    rectangle.SetAnchoredPosition(position);
    rectangle.SetSizeDelta(size);
    return rectangle;
}

// Updates the canvases first, so that the rectangle is measured as it stands now. The element
// needs a `RectangleTransform` of its own and a `Canvas` above it.
Vector2 CenterOf(const Component& element) {
    Canvas::UpdateAll();
    const RectangleTransform& rectangle = *element.FindComponent<RectangleTransform>();
    return rectangle.LocalToScreen(rectangle.LocalRect().Center(),
                                   element.Owner().FindComponentAbove<Canvas>()->ViewCamera());
}

void Send(InputEvent event) {
    Input::Inject(std::move(event));
    Loop::RunFrame();
}

void ClickAt(Vector2 screenPoint) {
    Input::InjectClick(screenPoint);
    Loop::RunFrame();
}

void Click(const Component& element) { ClickAt(CenterOf(element)); }

// Each event gets its own frame, four in all, and the pointer jumps from one end to the other
// without points between.
void Drag(Vector2 from, Vector2 to) {
    Send(MouseMove{from});
    Send(KeyChange{Key::MouseLeft, true});
    Send(MouseMove{to});
    Send(KeyChange{Key::MouseLeft, false});
}

void PressKey(Key key) {
    Send(KeyChange{key, true});
    Send(KeyChange{key, false});
}

void TypeText(const std::string& text) { Send(TextEntry{text}); }

Pixel PixelAt(Vector2 screenPoint) {
    // Flips y: at a height of 720, a y of 0.5 reads row 719 and a y of 719.5 reads row 0.
    return Screen::Capture()->At(FloorToInt(screenPoint.x), Screen::Height() - 1 - FloorToInt(screenPoint.y));
}

}  // namespace support

// The unary plus promotes each channel to an int, so that a byte prints as a number and not as a
// character.
void engine::PrintTo(Pixel pixel, std::ostream* out) {
    *out << '(' << +pixel.r << ", " << +pixel.g << ", " << +pixel.b << ", " << +pixel.a << ')';
}
