#pragma once

#include <optional>
#include <string>

#include "engine/assets/texture.h"
#include "engine/math/rect.h"

namespace engine::ui {

/// The picture that the user sees, in a window or off screen. Sizes are in pixels. Main thread only.
class Screen {
public:
    [[nodiscard]] static int Width();
    [[nodiscard]] static int Height();
    [[nodiscard]] static Vector2 Size();
    /// Resizes the window too, if there is one. Throws ArgumentError for a side below 1 or above Texture::kMaxSide.
    static void SetSize(int width, int height);

    /// Dots per inch.
    [[nodiscard]] static float Density();

    /// The part that no notch or rounded corner hides, from the bottom left: the whole screen unless one is set.
    [[nodiscard]] static Rect SafeArea();
    static void SetSafeArea(std::optional<Rect> area);

    /// Draws the scene as it stands now.
    [[nodiscard]] static base::Handle<Texture> Capture();
    /// Saves a capture as a PNG file. Throws IoError.
    static void CaptureToFile(const std::string& path);
};

/// The system's clipboard; off screen, one of the process's own. Main thread only.
class Clipboard {
public:
    [[nodiscard]] static std::string Text();
    static void SetText(const std::string& text);
};

}  // namespace engine::ui
