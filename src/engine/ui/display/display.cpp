#include "engine/ui/display/display.h"

#include "engine/loop/console.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/media/camera.h"
#include "engine/media/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/display/painter.h"
#include "engine/ui/display/screen.h"
#include "engine/ui/display/window.h"
#include "engine/ui/input/input.h"

namespace engine::ui {

Display::Display(const DisplayOptions& options) {
    Screen::SetSize(options.width, options.height);
    if (options.windowed) _window = std::make_unique<Window>(options.title, options.width, options.height);

    Loop::On(Phase::Input) += base::Bind<&Display::TakeInput>(this);
    // A busy loop runs thousands of frames a second, of which at most one a display tick is drawn; a mesh whose text
    // changes in each of them is made again only for those.
    Loop::On(Phase::Layout) +=
        base::Bind(this, [] { Loop::IsDisplayTick() ? Canvas::UpdateAll() : Canvas::UpdateLayouts(); });
    Loop::On(Phase::Draw) += base::Bind<&Display::Draw>(this);
}

Display::~Display() {
    Input::Reset();
    RenderTexture::EmptyPool();
    Screen::SetSafeArea(std::nullopt);
}

void Display::TakeInput() {
    if (_window && Loop::IsDisplayTick()) _window->PumpEvents();
    Input::BeginFrame();
}

void Display::Draw() {
    for (const auto& camera : Camera::All()) {
        if (camera) Guarded([&] { camera->onRendered.Raise(); });
    }
    if (_window) ShowInWindow();
}

// A slow graphics device must not slow the transfers: while any is out, drawing gets a fifth of the time at most.
void Display::ShowInWindow() {
    const double start = Time::Real();
    if (start < _restUntil && Loop::IsAwaitingBackgroundWork()) return;
    _window->Show(PaintScreen());
    _restUntil = start + 5 * (Time::Real() - start);
}

}  // namespace engine::ui
