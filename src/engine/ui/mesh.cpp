/*
 * Collects the vertices and indices of a graphic, and turns them into a flat list of triangles and
 * back. Quads and rectangles end up in AddTriangle, with indices counted from the vertices already
 * there. A mesh that goes through TriangleStream and AddTriangleStream no longer shares corners
 * between its triangles.
 */
#include "engine/ui/mesh.h"

#include <algorithm>

namespace engine::ui {

Pixel ToPixel(const Color& color) {
    return {ChannelToByte(color.r), ChannelToByte(color.g), ChannelToByte(color.b), ChannelToByte(color.a)};
}

void Mesh::Clear() {
    vertices.clear();
    indices.clear();
}

void Mesh::AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }

void Mesh::AddQuad(const std::array<Vertex, 4>& corners) {
    const int first = VertexCount();
    vertices.insert(vertices.end(), corners.begin(), corners.end());
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
}

void Mesh::AddRect(const Rect& rect, Pixel color, const Vector4& uv) {
    AddQuad({{{{rect.x, rect.y}, color, {uv.x, uv.y}},
              {{rect.x, rect.YMax()}, color, {uv.x, uv.w}},
              {{rect.XMax(), rect.YMax()}, color, {uv.z, uv.w}},
              {{rect.XMax(), rect.y}, color, {uv.z, uv.y}}}});
}

std::vector<Vertex> Mesh::TriangleStream() const {
    std::vector<Vertex> stream;
    stream.reserve(indices.size());
    // Adding 3 to i, rather than taking 3 from the unsigned size, keeps an empty list from
    // wrapping round. One or two leftover indices are passed over.
    for (size_t i = 0; i + 3 <= indices.size(); i += 3) {
        const std::span corners(&indices[i], 3);
        if (std::ranges::any_of(corners, [this](int index) { return index < 0 || index >= VertexCount(); })) continue;
        for (const int index : corners) stream.push_back(vertices[index]);
    }
    return stream;
}

void Mesh::AddTriangleStream(std::span<const Vertex> stream) {
    // Rounds down to whole triangles, so 8 vertices add 6.
    for (const Vertex& vertex : stream.first(stream.size() / 3 * 3)) {
        indices.push_back(VertexCount());
        vertices.push_back(vertex);
    }
}

}  // namespace engine::ui
