/*
 * Answers for the screen and the clipboard, from the window when there is one and otherwise from
 * the variables below. Capture works in both cases, since it paints the scene on the processor
 * instead of reading the window back.
 */
#include "engine/ui/display/screen.h"

#include <algorithm>

#include "base/exception.h"
#include "base/files/files.h"
#include "engine/ui/canvas.h"
#include "engine/ui/display/painter.h"
#include "engine/ui/display/window.h"

namespace engine::ui {
namespace {

constexpr float kUsualDensity = 96;

int offScreenWidth = 1280;
int offScreenHeight = 720;
std::optional<Rect> safeArea;
std::string offScreenClipboard;

}  // namespace

int Screen::Width() { return Window::Current() ? Window::Current()->Width() : offScreenWidth; }
int Screen::Height() { return Window::Current() ? Window::Current()->Height() : offScreenHeight; }
Vector2 Screen::Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }

void Screen::SetSize(int width, int height) {
    // Both sides are checked before anything is stored, so a refused size changes nothing.
    if (std::min(width, height) < 1 || std::max(width, height) > Texture::kMaxSide) {
        throw base::ArgumentError("A screen cannot be " + std::to_string(width) + " by " + std::to_string(height));
    }
    // Stored even when there is a window, so this size applies again once the window is gone.
    offScreenWidth = width;
    offScreenHeight = height;
    if (Window::Current()) Window::Current()->Resize(width, height);
}

float Screen::Density() {
    const float density = Window::Current() ? Window::Current()->Density() : 0;
    // The window gives 0 when the display does not tell its density.
    return density > 0 ? density : kUsualDensity;
}

// While no area is set, the answer follows every change of the screen's size.
Rect Screen::SafeArea() { return safeArea.value_or(Rect::FromCorners({}, Size())); }
void Screen::SetSafeArea(std::optional<Rect> area) { safeArea = area; }

Handle<Texture> Screen::Capture() {
    // Painting takes the meshes as they were last built, so the canvases must be brought up to
    // date first.
    Canvas::UpdateAll();
    const auto picture = std::make_shared<Texture>(Width(), Height());
    DrawInto(*picture, PaintScreen());
    return picture;
}

void Screen::CaptureToFile(const std::string& path) { base::ReplaceFile(path, Capture()->ToPng()); }

std::string Clipboard::Text() { return Window::Current() ? Window::Current()->ClipboardText() : offScreenClipboard; }

void Clipboard::SetText(const std::string& text) {
    if (Window::Current()) return Window::Current()->SetClipboardText(text);
    offScreenClipboard = text;
}

}  // namespace engine::ui
