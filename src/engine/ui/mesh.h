#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace engine::ui {

/// Channels outside 0 to 1 are clamped.
[[nodiscard]] Pixel ToPixel(const Color& color);

struct Vertex {
    /// In the graphic's own space: the origin is the pivot and y runs upward.
    Vector3 position{};
    Pixel color{255, 255, 255, 255};
    /// (0, 0) is the texture's bottom left corner.
    Vector2 uv{};
};

/// The triangles of one graphic. Both sides of a triangle are drawn.
struct Mesh {
    std::vector<Vertex> vertices;
    /// Three for each triangle. A triangle that names a missing vertex is not drawn.
    std::vector<int> indices;

    [[nodiscard]] int VertexCount() const { return static_cast<int>(vertices.size()); }
    void Clear();

    void AddTriangle(int a, int b, int c);
    /// Adds the corners in the order given, joined as (0, 1, 2) and (2, 3, 0).
    void AddQuad(const std::array<Vertex, 4>& corners);
    /// Adds bottom left, top left, top right, bottom right. `uv` is left, bottom, right, top.
    void AddRect(const Rect& rect, Pixel color, const Vector4& uv = {0, 0, 1, 1});

    /// Three vertices for each triangle, so six for a quad.
    [[nodiscard]] std::vector<Vertex> TriangleStream() const;
    void AddTriangleStream(std::span<const Vertex> stream);
};

}  // namespace engine::ui
