/*
 * Generates points around a circle, joins them with triangles, then colours and textures the
 * result. ModifyMesh also keeps the points as outlines, and AcceptsHit tests the pointer against
 * those, so a hit is judged by the shape that was last built. Both depend on the image that
 * OnCreate looked up: without it nothing is drawn and no hit is refused.
 */
#include "ui/mesh/circle_image.h"

#include <cmath>

namespace lumbra {
namespace {

using engine::Vector2;
using engine::ui::Mesh;

void AddPoint(Mesh& mesh, std::vector<engine::Vector3>& outline, float radians, float radius) {
    outline.push_back({std::cos(radians) * radius, std::sin(radians) * radius, 0});
    mesh.vertices.push_back({.position = outline.back()});
}

float RatioOrZero(float dividend, float divisor) { return divisor == 0 ? 0 : dividend / divisor; }

}  // namespace

void CircleImage::OnCreate() { image = FindComponent<engine::ui::Image>(); }

// With a centred pivot the radius is half the width, so this limit keeps a ring's inner radius
// from going below zero.
void CircleImage::OnUpdate() { thickness = engine::Clamp(thickness, 0.0f, Rectangle().Size().x / 2); }

void CircleImage::ModifyMesh(Mesh& mesh) {
    mesh.Clear();
    _innerVertices.clear();
    _outterVertices.clear();
    // Counts points, not wedges: 30 segments at 0.5 give 15 points and so 14 wedges. Mesh and
    // outlines are already empty when the check below returns, so nothing stale is drawn or hit.
    const int count = engine::TruncateToInt(static_cast<float>(segements) * fillPercent);
    if (!image || segements < 1 || count < 1) return;

    const float radius = Rectangle().Pivot().x * Rectangle().Size().x;
    if (fill) {
        AddDisc(mesh, count, radius);
    } else {
        AddRing(mesh, count, radius);
    }
    Paint(mesh);
}

void CircleImage::AddDisc(Mesh& mesh, int count, float radius) {
    // The centre takes index 0, which puts the outline's points at indices 1 to count.
    mesh.vertices.emplace_back();
    for (int i = 0; i < count; ++i) AddPoint(mesh, _outterVertices, i * Step() + angle, radius);
    for (int i = 1; i < count; ++i) mesh.AddTriangle(i, 0, i + 1);
    if (fillPercent == 1) mesh.AddTriangle(count, 0, 1);
}

void CircleImage::AddRing(Mesh& mesh, int count, float radius) {
    for (int i = 0; i < count; ++i) {
        AddPoint(mesh, _innerVertices, i * Step(), radius - thickness);
        AddPoint(mesh, _outterVertices, i * Step(), radius);
    }
    // A full ring needs one more joint, from the last pair back to the first. With 30 points,
    // joint 29 gets 30 % 30 = 0 as its neighbour.
    const int joints = fillPercent == 1 ? count : count - 1;
    for (int i = 0; i < joints; ++i) {
        const int inner = 2 * i;
        const int nextInner = 2 * ((i + 1) % count);
        mesh.AddTriangle(inner + 1, inner, nextInner + 1);
        mesh.AddTriangle(inner, nextInner, nextInner + 1);
    }
}

void CircleImage::Paint(Mesh& mesh) const {
    const auto sprite = image->ShownSprite();
    const engine::Vector4 uv = sprite ? sprite->InnerUv() : engine::Vector4{};
    const Vector2 spread = Rectangle().Size() * rectScale;
    const Vector2 center{(uv.x + uv.z) * 0.5f + centerXOffset, (uv.y + uv.w) * 0.5f + centerYOffset};
    // Texture units for each unit of length: a sprite from 0 to 1 over a width of 100 gives 0.01,
    // so x = 50 lands 0.5 from the centre.
    const Vector2 scale{RatioOrZero(uv.z - uv.x, spread.x), RatioOrZero(uv.w - uv.y, spread.y)};
    for (engine::ui::Vertex& vertex : mesh.vertices) {
        vertex.color = engine::ui::ToPixel(image->GetColor());
        vertex.uv = center + scale * vertex.position.XY();
    }
}

bool CircleImage::AcceptsHit(Vector2 screenPoint, const base::Handle<engine::Camera>& camera) {
    if (!image || !image->ShownSprite()) return true;
    const Vector2 point = Rectangle().ScreenToLocal(screenPoint, camera).value_or(Vector2{});
    return Contains(point, _outterVertices, _innerVertices);
}

bool CircleImage::Contains(Vector2 point, Outline outer, Outline inner) {
    int crossings = 0;
    RayCrossing(point, inner, crossings);
    RayCrossing(point, outer, crossings);
    return crossings % 2 == 1;
}

void CircleImage::RayCrossing(Vector2 point, Outline outline, int& crossings) {
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const engine::Vector3& from = outline[i];
        const engine::Vector3& to = outline[(i + 1) % outline.size()];
        // Counting just one end of an edge as level with the point stops a shared corner from
        // being counted twice. It also skips horizontal edges, which would divide by zero below.
        if ((from.y <= point.y) == (to.y <= point.y)) continue;
        if (point.x < from.x + (point.y - from.y) / (to.y - from.y) * (to.x - from.x)) ++crossings;
    }
}

}  // namespace lumbra
