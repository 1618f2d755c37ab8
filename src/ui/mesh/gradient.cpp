/*
 * Discards a graphic's own vertices and covers their bounds with a strip of quads, cut at the
 * times of the alpha keys. ModifyMesh first collects the bounds of positions and texture
 * coordinates, Row then derives each pair of vertices from them, and BuildIndices joins
 * neighbouring pairs.
 */
#include "ui/mesh/gradient.h"

#include <algorithm>

namespace lumbra::Framework::UI {
namespace {

using engine::Vector2;
using engine::ui::Vertex;

void Widen(Extents& extents, Vector2 point) {
    extents = {std::min(extents.left, point.x), std::max(extents.right, point.x), std::min(extents.bottom, point.y),
               std::max(extents.top, point.y)};
}

}  // namespace

void Gradient::Rebuild() {
    _rectangle = Extents::Of(Rectangle());
    // The bounds start inside out so that the vertices pull them into place: in a rectangle from
    // -50 to 50, vertices from -20 to 30 move left from 50 to -20 and right from -50 to 30.
    _bounds = {_rectangle.right, _rectangle.left, _rectangle.top, _rectangle.bottom};
    _uv = {1, 0, 1, 0};
}

void Gradient::ModifyMesh(engine::ui::Mesh& mesh) {
    if (!IsActiveAndEnabled() || mesh.vertices.empty() || !gradient || GetCount() < 2) return;
    Rebuild();
    for (const Vertex& vertex : mesh.vertices) {
        Widen(_bounds, vertex.position.XY());
        Widen(_uv, vertex.uv);
    }
    // A flat mesh would make X2U or Y2V divide by zero, so it is left as it came.
    if (_bounds.left == _bounds.right || _bounds.bottom == _bounds.top) return;

    const Vertex model = mesh.vertices.back();
    mesh.Clear();
    for (int index = 0; index < GetCount(); ++index) {
        const auto row = Row(index, model);
        // The second row goes between the ends of the first, so that those four run around their quad.
        mesh.vertices.insert(index == 1 ? mesh.vertices.begin() + 1 : mesh.vertices.end(), row.begin(), row.end());
    }
    BuildIndices(mesh.indices, GetCount());
}

engine::Color Gradient::GetColor(int index) const {
    return index < std::ssize(gradient->colorKeys) ? gradient->colorKeys[index].color : engine::Color::White();
}

std::array<Vertex, 2> Gradient::Row(int index, const Vertex& model) const {
    const float time = GetTime(index);
    const engine::Color color = (index == 0 ? GetColor(0) : GetColor(time)).WithAlpha(GetAlpha(index));
    const auto cut = [&](float rectangleStart, float rectangleEnd, float boundsStart, float boundsEnd) {
        // The first row sits at the start of the bounds whatever its key's time. Later rows are
        // placed along the rectangle and held at the bounds' end: from -50 to 50, time 0.8 gives
        // 30, or 20 if the bounds end there.
        return index == 0 ? boundsStart
                          : std::min(boundsEnd, engine::LerpUnclamped(rectangleStart, rectangleEnd, time));
    };
    const auto at = [&](float x, float y) {
        Vertex vertex{{x, y, model.position.z}, engine::ui::ToPixel(color), {X2U(x), Y2V(y)}};
        TranslateUV(vertex.uv);
        return vertex;
    };

    if (orientation == Orientation::Vertical) {
        const float y = cut(_rectangle.bottom, _rectangle.top, _bounds.bottom, _bounds.top);
        return {at(_bounds.left, y), at(_bounds.right, y)};
    }
    const float x = cut(_rectangle.left, _rectangle.right, _bounds.left, _bounds.right);
    return {at(x, _bounds.top), at(x, _bounds.bottom)};
}

void Gradient::BuildIndices(std::vector<int>& indices, int steps) {
    indices = {0, 1, 2, 2, 3, 0};
    // Row 1 is stored at 1 and 2, unlike later rows, so its quad with row 2 is spelled out. Four
    // steps give quads 0-1-2-3, 1-4-5-2 and 4-6-7-5.
    if (steps >= 3) indices.insert(indices.end(), {1, 4, 5, 5, 2, 1});
    for (int h = 7; h < 2 * steps; h += 2) indices.insert(indices.end(), {h - 3, h - 1, h, h, h - 2, h - 3});
}

}  // namespace lumbra::Framework::UI
