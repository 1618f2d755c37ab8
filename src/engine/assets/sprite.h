#pragma once

#include "engine/assets/texture.h"
#include "engine/math/rect.h"

namespace engine {

/// A named rectangle of a texture. Shared by its handles. Main thread only.
class Sprite : public Object {
public:
    Sprite() = default;
    /// Covers the whole texture.
    explicit Sprite(const Handle<Texture>& whole);
    Sprite(Handle<Texture> texture, const Rect& rect, const Vector4& border = {});

    Handle<Texture> texture;
    /// In pixels from the texture's bottom left corner.
    Rect rect;
    /// The margins that a sliced image does not stretch, in pixels: left, bottom, right, top.
    Vector4 border{};

    /// The size at which one pixel covers one unit of a canvas.
    [[nodiscard]] Vector2 NativeSize() const;
    /// The texture coordinates of the rectangle: left, bottom, right, top. Zeros without a texture.
    [[nodiscard]] Vector4 OuterUv() const;
    /// The same for the part inside the border.
    [[nodiscard]] Vector4 InnerUv() const;

    static void Reflect(base::TypeBuilder<Sprite>& type);

private:
    void DefaultToWholeTexture();
};

}  // namespace engine
