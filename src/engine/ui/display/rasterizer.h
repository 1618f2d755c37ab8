#pragma once

#include <vector>

#include "engine/ui/display/draw_list.h"

// Drawing without a graphics device. SDL's own software renderer neither filters the textures of triangles nor keeps
// the fractions of their corners, so scaled pictures would come out blocky, and with seams.
namespace engine::ui {

/// A texture as it is sampled. Its colours are multiplied by their alpha, so that the hidden colour of a transparent
/// pixel cannot bleed into its neighbours.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;

    [[nodiscard]] static Bitmap From(const Texture& texture, int halvings);
};

[[nodiscard]] Pixel Premultiplied(Pixel pixel);

/// Draws as a graphics device does: pixel centres, each shared edge once, bilinear filtering.
[[nodiscard]] Bitmap Rasterize(const DrawList& list);

}  // namespace engine::ui
