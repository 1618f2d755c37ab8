#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/texture.h"

namespace engine::ui {

/// In the terms of a picture in memory: positions are pixels from the top left, and so is the origin of `uv`.
struct DrawVertex {
    Vector2 position;
    /// Multiplied by its alpha.
    Pixel color;
    Vector2 uv;

    bool operator==(const DrawVertex&) const = default;
};

/// Whole pixels from the top left; the right and bottom edges are outside.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const PixelBox&) const = default;
};

struct DrawBatch {
    /// Absent for plain colour; never without pixels.
    base::Handle<Texture> texture;
    std::uint64_t revision = 0;
    /// How many times the texture is halved first, so that one drawn very small does not shimmer.
    int halvings = 0;
    PixelBox clip;
    /// Three for each triangle.
    std::vector<DrawVertex> vertices;

    bool operator==(const DrawBatch&) const = default;
};

/// One picture, as triangles to be drawn over black in order. Equal lists give equal pictures.
struct DrawList {
    int width = 0;
    int height = 0;
    std::vector<DrawBatch> batches;

    bool operator==(const DrawList&) const = default;
};

}  // namespace engine::ui
