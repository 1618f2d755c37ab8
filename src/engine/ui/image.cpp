/*
 * Builds the geometry that shows a sprite in a rectangle and can size that rectangle to its sprite
 * or texture. A setter that really changes something marks the mesh dirty, and the later rebuild
 * calls OnPopulateMesh, which chooses between the plain rectangle, nine slices and one stretched
 * rectangle. Whatever depends on the sprite asks ShownSprite, so an override counts for the mesh,
 * the texture and the native size alike.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <utility>

namespace engine::ui {
namespace {

void GiveSize(RectangleTransform& rectangle, Vector2 size) {
    rectangle.SetAnchorMax(rectangle.AnchorMin());
    rectangle.SetSizeDelta(size);
}

void AddSlices(Mesh& mesh, const Rect& rect, Pixel color, const Sprite& sprite) {
    const Vector2 low{sprite.border.x, sprite.border.y}, high{sprite.border.z, sprite.border.w};
    // Borders that do not fit all shrink alike, so that round corners stay round.
    const Vector2 fits =
        Zip(rect.Size(), low + high, [](float room, float need) { return need > room ? room / need : 1; });
    // One factor serves both axes. In a rectangle 30 wide and 100 high, borders of 20 on every
    // side give 0.75 across and 1 upward, so all of them shrink to 15.
    const float fit = std::min(fits.x, fits.y);
    const Vector2 cuts[] = {rect.Min(), rect.Min() + low * fit, Max(rect.Max() - high * fit, rect.Min() + low * fit),
                            rect.Max()};
    const Vector4 outer = sprite.OuterUv(), inner = sprite.InnerUv();
    const Vector2 uvs[] = {outer.XY(), inner.XY(), {inner.z, inner.w}, {outer.z, outer.w}};

    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            const std::array<Vertex, 4> corners = {
                {{{cuts[x].x, cuts[y].y}, color, {uvs[x].x, uvs[y].y}},
                 {{cuts[x].x, cuts[y + 1].y}, color, {uvs[x].x, uvs[y + 1].y}},
                 {{cuts[x + 1].x, cuts[y + 1].y}, color, {uvs[x + 1].x, uvs[y + 1].y}},
                 {{cuts[x + 1].x, cuts[y].y}, color, {uvs[x + 1].x, uvs[y].y}}}};
            // Empty cells are left out. Without borders the cuts fall together in pairs at the
            // edges, and only the middle quad remains.
            if (cuts[x].x < cuts[x + 1].x && cuts[y].y < cuts[y + 1].y) mesh.AddQuad(corners);
        }
    }
}

}  // namespace

void Image::SetSprite(Handle<Sprite> sprite) {
    // The old value is compared with the new one, so setting the same sprite again costs no
    // rebuild.
    if (std::exchange(_sprite, sprite) != sprite) SetVerticesDirty();
}

void Image::SetOverrideSprite(Handle<Sprite> sprite) {
    if (std::exchange(_override, sprite) != sprite) SetVerticesDirty();
}

void Image::SetImageType(ImageType type) {
    if (std::exchange(_type, type) != type) SetVerticesDirty();
}

void Image::SetNativeSize() {
    if (ShownSprite()) GiveSize(Rectangle(), NativeSize());
}

Handle<Texture> Image::MainTexture() const {
    const Handle<Sprite> sprite = ShownSprite();
    return sprite ? sprite->texture : nullptr;
}

Vector2 Image::NativeSize() const {
    const Handle<Sprite> sprite = ShownSprite();
    return sprite ? sprite->NativeSize() : Vector2{};
}

void Image::OnPopulateMesh(Mesh& mesh) {
    const Handle<Sprite> sprite = ShownSprite();
    if (!sprite) return Graphic::OnPopulateMesh(mesh);
    if (_type == ImageType::Sliced) return AddSlices(mesh, Rectangle().LocalRect(), ToPixel(GetColor()), *sprite);
    mesh.AddRect(Rectangle().LocalRect(), ToPixel(GetColor()), sprite->OuterUv());
}

void RawImage::SetNativeSize() {
    if (_texture) GiveSize(Rectangle(), _texture->Size());
}

}  // namespace engine::ui
