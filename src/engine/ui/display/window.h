#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/ui/display/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace engine::ui {

struct Bitmap;

/// The resizable window of the desktop. There is at most one, owned by the display. Main thread only.
class Window {
public:
    /// Throws InvalidOperationError.
    Window(const std::string& title, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Null while the screen is off screen.
    [[nodiscard]] static Window* Current();

    /// In pixels, of which a dense display has several for each of the desktop's units.
    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }
    void Resize(int width, int height);
    /// 0 when the display does not tell.
    [[nodiscard]] float Density() const;

    [[nodiscard]] std::string ClipboardText() const;
    void SetClipboardText(const std::string& text);

    /// Hands the waiting events to Input. Closing the window asks the application to quit.
    void PumpEvents();
    /// Does nothing when the window shows that picture already.
    void Show(DrawList list);

private:
    struct Release {
        void operator()(SDL_Window* window) const;
        void operator()(SDL_Renderer* renderer) const;
        void operator()(SDL_Texture* texture) const;
    };

    struct VideoSystem {
        VideoSystem();
        ~VideoSystem();
    };

    /// The device's copy of a texture.
    struct Upload {
        /// Keeps the key of the copy from being given to another texture.
        base::Handle<Texture> source;
        std::unique_ptr<SDL_Texture, Release> texture;
        std::uint64_t revision = 0;
        bool used = false;
    };

    void Measure();
    void Forward(const SDL_Event& event);
    void Announce(int windowEvent);
    void DrawOnDevice(const DrawList& list);
    void DrawInMemory(const DrawList& list);
    [[nodiscard]] SDL_Texture* TextureFor(const DrawBatch& batch);
    void Store(std::unique_ptr<SDL_Texture, Release>& texture, const Bitmap& bitmap);

    VideoSystem _video;
    std::unique_ptr<SDL_Window, Release> _window;
    std::unique_ptr<SDL_Renderer, Release> _renderer;
    /// By the texture's identity and its halvings.
    std::map<std::pair<const void*, int>, Upload> _uploads;
    /// The whole picture, when there is no graphics device to draw it.
    std::unique_ptr<SDL_Texture, Release> _picture;
    bool _accelerated = false;
    bool _minimized = false;
    DrawList _shown;
    int _width = 0;
    int _height = 0;
    float _pixelsPerUnit = 1;
};

}  // namespace engine::ui
