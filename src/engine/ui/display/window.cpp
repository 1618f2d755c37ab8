/*
 * Runs the desktop window through SDL: it forwards events to the input and the application, and
 * shows lists of triangles. Show skips a list equal to the last one. Otherwise the device draws it
 * from uploaded textures, or, if it cannot blend premultiplied colours, Rasterize draws it and the
 * finished picture is copied to the window. Sizes and positions are converted from SDL's units,
 * counted from the top, to pixels counted from the bottom.
 */
#include "engine/ui/display/window.h"

#include <string_view>
#include <utility>

#include <SDL.h>

#include "base/exception.h"
#include "engine/application.h"
#include "engine/platform/device.h"
#include "engine/ui/display/rasterizer.h"
#include "engine/ui/input/input.h"

namespace engine::ui {
namespace {

Window* current = nullptr;

// Call it right after the SDL call that failed, since a later one may replace the error text.
[[noreturn]] void Fail(const std::string& action) {
    throw base::InvalidOperationError("Cannot " + action + ": " + SDL_GetError());
}

Key KeyOf(SDL_Keycode code) {
    // Codes up to this one are characters, and the cast relies on Key numbering them alike.
    if (code <= SDLK_DELETE) return static_cast<Key>(code);
    // Relies on Key listing the function keys in a row: F3 is Key::F1 plus 2.
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + code - SDLK_F1);
    switch (code) {
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_LEFT: return Key::Left;
        case SDLK_INSERT: return Key::Insert;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return Key::None;
    }
}

Key KeyOf(const SDL_MouseButtonEvent& event) {
    switch (event.button) {
        case SDL_BUTTON_LEFT: return Key::MouseLeft;
        case SDL_BUTTON_RIGHT: return Key::MouseRight;
        case SDL_BUTTON_MIDDLE: return Key::MouseMiddle;
        default: return Key::None;
    }
}

TouchPhase PhaseOf(const SDL_TouchFingerEvent& event) {
    if (event.type == SDL_FINGERDOWN) return TouchPhase::Began;
    // Forward passes only finger events, so what is neither down nor up is a motion.
    return event.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
}

SDL_BlendMode PremultipliedBlending() {
    // Adds the source as it is to the target times one minus the source's alpha, for colour and
    // alpha alike. This matches Blend in the rasterizer, so both ways of drawing agree.
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

}  // namespace

Window::VideoSystem::VideoSystem() {
    // Signals are the program's business, and a touch must not count a second time as a click.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The click that brings the window to the front also counts as a click in it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // SDL reads this when it creates a texture, so it must be set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // SDL reads this while the video system starts, so it has to come before the call below.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, Device::NeverSleeps() ? "0" : "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("reach a display");

    // Without a desktop SDL falls back on a window that nobody sees, which would wait for clicks for ever.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    // With the hint set, such a driver was asked for by name, and is accepted.
    if ((driver == "offscreen" || driver == "dummy") && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        // A constructor that throws gets no destructor call, so the video system is shut down
        // here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw base::InvalidOperationError("Cannot reach a display: there is no desktop");
    }
}

Window::VideoSystem::~VideoSystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

void Window::Release::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
void Window::Release::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
void Window::Release::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }

// The members are declared in the order they depend on each other: on destruction the textures go
// first, then the renderer, the window and last the video system.
Window::Window(const std::string& title, int width, int height) {
    _window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!_window) Fail("open a window");
    // No vertical sync: the loop keeps the pace, and a frame with I/O to hand on must not wait for the display.
    _renderer.reset(SDL_CreateRenderer(_window.get(), -1, 0));
    if (!_renderer) Fail("draw in the window");
    // Setting the blend mode doubles as the test: a renderer that refuses it cannot blend as the
    // lists need, and DrawInMemory takes over.
    _accelerated = SDL_SetRenderDrawBlendMode(_renderer.get(), PremultipliedBlending()) == 0;
    Measure();
    // Comes last, so a constructor that throws never leaves a pointer to a window that does not
    // exist.
    current = this;
}

Window::~Window() { current = nullptr; }

Window* Window::Current() { return current; }

void Window::Resize(int width, int height) {
    // SDL takes the desktop's units: at 2 pixels per unit, a width of 3000 asks for 1500.
    SDL_SetWindowSize(_window.get(), RoundToInt(width / _pixelsPerUnit), RoundToInt(height / _pixelsPerUnit));
    // Measured at once, so that Width and Height do not have to wait for the window's event.
    Measure();
}

void Window::Measure() {
    int units = 0;
    SDL_GetWindowSize(_window.get(), &units, nullptr);
    SDL_GetWindowSizeInPixels(_window.get(), &_width, &_height);
    // A window 1280 units wide with 2560 pixels has 2 pixels per unit.
    _pixelsPerUnit = static_cast<float>(_width) / static_cast<float>(units);
}

float Window::Density() const {
    float density = 0;
    return SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_window.get()), &density, nullptr, nullptr) == 0 ? density : 0;
}

std::string Window::ClipboardText() const {
    // SDL allocates the text and leaves it to the caller to free.
    const std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void Window::SetClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) Fail("write to the clipboard");
}

void Window::PumpEvents() {
    for (SDL_Event event; SDL_PollEvent(&event) != 0;) Forward(event);
}

void Window::Forward(const SDL_Event& event) {
    const auto moveTo = [this](float x, float y) {
        // Aims at the middle of the unit and turns y around. In a window 1440 pixels high with 2
        // pixels per unit, y = 0 becomes 1440 - 1 = 1439.
        Input::Inject(MouseMove{{(x + 0.5f) * _pixelsPerUnit, _height - (y + 0.5f) * _pixelsPerUnit}});
    };
    switch (event.type) {
        case SDL_MOUSEMOTION: return moveTo(event.motion.x, event.motion.y);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The position goes ahead of the button, so that Input knows where the press happened.
            moveTo(event.button.x, event.button.y);
            return Input::Inject(KeyChange{KeyOf(event.button), event.button.state == SDL_PRESSED});
        case SDL_MOUSEWHEEL: return Input::Inject(WheelTurn{{event.wheel.preciseX, event.wheel.preciseY}});
        case SDL_KEYDOWN:
        case SDL_KEYUP: return Input::Inject(KeyChange{KeyOf(event.key.keysym.sym), event.key.state == SDL_PRESSED});
        case SDL_TEXTINPUT: return Input::Inject(TextEntry{event.text.text});
        // The flag marks text that is still being composed.
        case SDL_TEXTEDITING: return Input::Inject(TextEntry{event.edit.text, true});
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return Input::Inject(Touch{static_cast<int>(event.tfinger.fingerId),
                                       {event.tfinger.x * _width, (1 - event.tfinger.y) * _height},
                                       PhaseOf(event.tfinger)});
        case SDL_QUIT: return Application::Quit();
        case SDL_WINDOWEVENT:
            // Whatever happened to the window, what it showed may be gone.
            _shown = {};
            // A resize or a move to a denser display changes the numbers, and the handlers that
            // Announce calls should find the new ones.
            Measure();
            return Announce(event.window.event);
        default: return;
    }
}

void Window::Announce(int windowEvent) {
    if (windowEvent == SDL_WINDOWEVENT_FOCUS_GAINED || windowEvent == SDL_WINDOWEVENT_FOCUS_LOST) {
        Application::OnFocus().Raise(windowEvent == SDL_WINDOWEVENT_FOCUS_GAINED);
    }
    const bool minimized = (SDL_GetWindowFlags(_window.get()) & SDL_WINDOW_MINIMIZED) != 0;
    // Taken from the window's state and not from the kind of event, so several events during one
    // minimizing raise a single pause.
    if (std::exchange(_minimized, minimized) != minimized) Application::OnPause().Raise(minimized);
}

void Window::Show(DrawList list) {
    // Forward empties `_shown` on every window event, so that the same list is drawn again
    // afterwards.
    if (_minimized || list == _shown) return;
    _shown = std::move(list);
    _accelerated ? DrawOnDevice(_shown) : DrawInMemory(_shown);
    SDL_RenderPresent(_renderer.get());
}

void Window::DrawOnDevice(const DrawList& list) {
    // The vertices are handed to SDL by a cast, which needs both types to be laid out alike.
    static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex) &&
                  offsetof(DrawVertex, uv) == offsetof(SDL_Vertex, tex_coord));
    SDL_Renderer* renderer = _renderer.get();
    // The same opaque black that Rasterize starts from.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const DrawBatch& batch : list.batches) {
        const auto [left, top, right, bottom] = batch.clip;
        // The box has edges and SDL wants a size: (10, 20, 110, 70) becomes 100 by 50 at (10, 20).
        const SDL_Rect clip{left, top, right - left, bottom - top};
        SDL_RenderSetClipRect(renderer, &clip);
        if (SDL_RenderGeometry(renderer, TextureFor(batch), reinterpret_cast<const SDL_Vertex*>(batch.vertices.data()),
                               static_cast<int>(batch.vertices.size()), nullptr, 0) != 0) {
            Fail("draw a mesh");
        }
    }
    // Frees the copies that this frame did not use. The marks are cleared only afterwards; the
    // other way round, every copy would go.
    std::erase_if(_uploads, [](const auto& entry) { return !entry.second.used; });
    for (auto& [key, upload] : _uploads) upload.used = false;
}

void Window::DrawInMemory(const DrawList& list) {
    Store(_picture, Rasterize(list));
    // The picture is finished and opaque, so it replaces what was there.
    SDL_SetTextureBlendMode(_picture.get(), SDL_BLENDMODE_NONE);
    SDL_RenderCopy(_renderer.get(), _picture.get(), nullptr, nullptr);
}

SDL_Texture* Window::TextureFor(const DrawBatch& batch) {
    if (!batch.texture) return nullptr;
    Upload& upload = _uploads[{batch.texture.Identity(), batch.halvings}];
    // A new entry has no texture yet, so the first use and a changed revision both go through the
    // upload.
    if (!upload.texture || upload.revision != batch.revision) {
        Store(upload.texture, Bitmap::From(*batch.texture, batch.halvings));
        // Set after each Store, which may have created a new texture with the default blending.
        SDL_SetTextureBlendMode(upload.texture.get(), PremultipliedBlending());
        upload.source = batch.texture;
        upload.revision = batch.revision;
    }
    upload.used = true;
    return upload.texture.get();
}

void Window::Store(std::unique_ptr<SDL_Texture, Release>& texture, const Bitmap& bitmap) {
    int width = 0, height = 0;
    if (texture) SDL_QueryTexture(texture.get(), nullptr, nullptr, &width, &height);
    // A texture of the right size is reused. A missing one counts as 0 by 0, so the first picture
    // creates it.
    if (width != bitmap.width || height != bitmap.height) {
        texture.reset(SDL_CreateTexture(_renderer.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, bitmap.width,
                                        bitmap.height));
    }
    const int pitch = bitmap.width * static_cast<int>(sizeof(Pixel));
    // A failed creation leaves null, so this one check covers both calls.
    if (!texture || SDL_UpdateTexture(texture.get(), nullptr, bitmap.pixels.data(), pitch) != 0)
        Fail("store a texture");
}

}  // namespace engine::ui
