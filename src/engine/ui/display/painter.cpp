/*
 * Flattens the stacked graphics and the cameras' pictures into one list of triangles, in picture
 * pixels with y running down and colours premultiplied. A Painter is made for one area of the
 * screen; its AddView and AddSheets pass everything on to AddMesh, which drops what cannot be seen
 * and appends a batch. Batches are drawn in the order they were added, so later calls cover
 * earlier ones. DrawInto then turns such a list into pixels on the processor.
 */
#include "engine/ui/display/painter.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/media/camera.h"
#include "engine/ui/display/rasterizer.h"
#include "engine/ui/display/screen.h"
#include "engine/ui/stacking.h"

namespace engine::ui {
namespace {

/// Filtering looks at two texels each way, so a texture is halved until a pixel spans fewer than two.
int HalvingsFor(std::span<const DrawVertex> vertices, Vector2 textureSize) {
    constexpr int kMostHalvings = 6;
    float texels = 0, pixels = 0;
    for (size_t i = 0; i < vertices.size(); i += 3) {
        const auto area = [&](Vector2 DrawVertex::* member) {
            const Vector2 a = vertices[i + 1].*member - vertices[i].*member,
                          b = vertices[i + 2].*member - vertices[i].*member;
            return std::abs(a.x * b.y - a.y * b.x);
        };
        // Both sums hold doubled triangle areas, and only their ratio counts, so the factor of two
        // cancels out.
        texels += area(&DrawVertex::uv) * textureSize.x * textureSize.y;
        pixels += area(&DrawVertex::position);
    }
    int halvings = 0;
    // Each halving quarters the texels. A 256 by 256 texture on 64 by 64 pixels has 16 texels to a
    // pixel; one halving leaves 4, which is under 4.5. The cap ends the loop when the triangles
    // cover no pixels at all.
    for (; halvings < kMostHalvings && texels > 4.5f * pixels; texels /= 4) ++halvings;
    return halvings;
}

/// Builds the list that shows one area of the screen.
class Painter {
public:
    Painter(const Rect& area, int width, int height)
        : _area(area),
          _zoom(Vector2{static_cast<float>(width), static_cast<float>(height)} / area.Size()),
          _list{width, height} {}

    void AddView(const Camera& camera) {
        const Rect view = camera.PixelRect();
        // Drawing starts from opaque black, so a black background needs a rectangle only when
        // earlier batches may lie beneath it.
        if (camera.background != Color::Black() || !_list.batches.empty())
            AddRect(view, view, nullptr, camera.background);
        AddSheets(&camera);
        if (const auto& [texture, area, alpha] = camera.nearPlanePicture; texture) {
            // The picture's area is in fractions of the view: in a view 800 wide, a minimum x of
            // 0.5 starts 400 pixels in.
            const Vector2 corner = view.Min() + area.Min() * view.Size();
            AddRect(Rect::FromCorners(corner, corner + area.Size() * view.Size()), view, texture, {1, 1, 1, alpha});
        }
    }

    void AddSheets(const Camera* camera) {
        for (const Sheet& sheet : _sheets) {
            if (sheet.camera != camera) continue;
            for (const Placed& placed : sheet.graphics) AddGraphic(placed);
        }
    }

    DrawList Finish() { return std::move(_list); }

private:
    // The vertices are white, so the tint alone decides the colour.
    void AddRect(const Rect& rect, const Rect& clip, const Handle<Texture>& texture, const Color& color) {
        Mesh mesh;
        mesh.AddRect(rect, {255, 255, 255, 255});
        AddMesh(mesh, {}, clip, texture, color);
    }

    void AddGraphic(const Placed& placed) {
        const Graphic& graphic = *placed.graphic;
        Matrix4 toScreen = placed.toScreen;
        if (Vector4& origin = toScreen.columns[3]; graphic.SnapsToPixels()) {
            // Only the translation is rounded, so the mesh keeps its size.
            origin = {std::round(origin.x), std::round(origin.y), origin.z, origin.w};
        }
        const Color tint = graphic.StateTint() * graphic.GetMaterial()->color * Color{1, 1, 1, placed.alpha};
        AddMesh(graphic.GetMesh(), toScreen, placed.clip, graphic.MainTexture(), tint);
    }

    void AddMesh(const Mesh& mesh, const Matrix4& toScreen, const Rect& clip, const Handle<Texture>& texture,
                 const Color& tint) {
        const auto shown = [](const Vertex& vertex) { return vertex.color.a != 0; };
        if (tint.a <= 0 || std::ranges::none_of(mesh.vertices, shown) || (texture && texture->Pixels().empty())) return;
        DrawBatch batch{texture, texture ? texture->Revision() : 0, 0, BoxOf(clip.ClippedTo(_area))};
        // Rounding to whole pixels can empty a narrow clip: edges at 10.1 and 10.4 both become 10.
        if (batch.clip.left == batch.clip.right || batch.clip.top == batch.clip.bottom) return;

        batch.vertices.reserve(mesh.indices.size());
        for (const Vertex& vertex : mesh.TriangleStream()) {
            const auto [r, g, b, a] = vertex.color;
            // The tint is applied to the plain colour, and only the result is premultiplied.
            const Pixel color = tint == Color::White() ? vertex.color : ToPixel(Color::FromBytes(r, g, b, a) * tint);
            batch.vertices.push_back({ToPicture(toScreen.MapPoint(vertex.position).XY()),
                                      Premultiplied(color),
                                      {Clamp01(vertex.uv.x), Clamp01(1 - vertex.uv.y)}});
        }
        // Measured on the finished vertices, so the same mesh needs more halvings in a smaller
        // picture.
        if (texture) batch.halvings = HalvingsFor(batch.vertices, texture->Size());
        if (!batch.vertices.empty()) _list.batches.push_back(std::move(batch));
    }

    [[nodiscard]] Vector2 ToPicture(Vector2 point) const {
        // The area's y runs up and the picture's runs down. With an area of 1280 by 720 at the
        // origin and a picture of 640 by 360, the point (100, 620) lands on (50, 50).
        return Vector2{point.x - _area.x, _area.YMax() - point.y} * _zoom;
    }

    [[nodiscard]] PixelBox BoxOf(const Rect& rect) const {
        const Vector2 min = ToPicture({rect.x, rect.YMax()}), max = ToPicture({rect.XMax(), rect.y});
        const auto within = [](float edge, int side) { return Clamp(RoundToInt(edge), 0, side); };
        return {within(min.x, _list.width), within(min.y, _list.height), within(max.x, _list.width),
                within(max.y, _list.height)};
    }

    std::vector<Sheet> _sheets = StackSheets();
    Rect _area;
    Vector2 _zoom;
    DrawList _list;
};

}  // namespace

DrawList PaintScreen() {
    Painter painter(Rect::FromCorners({}, Screen::Size()), Screen::Width(), Screen::Height());
    for (const auto& camera : Camera::All()) painter.AddView(*camera);
    painter.AddSheets(nullptr);
    return painter.Finish();
}

DrawList PaintCamera(const Camera& camera, int width, int height) {
    Painter painter(camera.PixelRect(), width, height);
    painter.AddView(camera);
    return painter.Finish();
}

void DrawInto(Texture& target, const DrawList& list) {
    // The list may show the target itself, so that is changed last.
    const Bitmap picture = Rasterize(list);
    // The copy writes width times height pixels, so the target must have its new size first.
    target.Reset(picture.width, picture.height);
    std::ranges::copy(picture.pixels, target.EditPixels().begin());
}

}  // namespace engine::ui
