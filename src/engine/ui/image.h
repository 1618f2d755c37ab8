#pragma once

#include "base/enum_names.h"
#include "engine/assets/sprite.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

enum class ImageType {
    /// The sprite is stretched over the rectangle.
    Simple,
    /// The sprite's border keeps its size and only the inside is stretched.
    Sliced,
};
ENUM_NAMES(ImageType, Simple, Sliced)

/// Shows a sprite, or its colour alone when it has none.
class Image : public Graphic {
public:
    [[nodiscard]] base::Handle<Sprite> GetSprite() const { return _sprite; }
    void SetSprite(base::Handle<Sprite> sprite);
    /// Shown in place of the sprite while it is present.
    void SetOverrideSprite(base::Handle<Sprite> sprite);
    [[nodiscard]] base::Handle<Sprite> ShownSprite() const { return _override ? _override : _sprite; }

    [[nodiscard]] ImageType GetImageType() const { return _type; }
    void SetImageType(ImageType type);

    /// Gives the rectangle the size of the shown sprite, drawing its anchors together. Nothing without a sprite.
    void SetNativeSize();

    [[nodiscard]] base::Handle<Texture> MainTexture() const override;
    [[nodiscard]] float PreferredWidth() override { return NativeSize().x; }
    [[nodiscard]] float PreferredHeight() override { return NativeSize().y; }

    static void Reflect(base::TypeBuilder<Image>& type);

protected:
    void OnPopulateMesh(Mesh& mesh) override;

private:
    [[nodiscard]] Vector2 NativeSize() const;

    base::Handle<Sprite> _sprite;
    base::Handle<Sprite> _override;
    ImageType _type = ImageType::Simple;
};

/// Shows a whole texture, or its colour alone when it has none.
class RawImage : public Graphic {
public:
    [[nodiscard]] base::Handle<Texture> GetTexture() const { return _texture; }
    void SetTexture(base::Handle<Texture> texture) { _texture = std::move(texture); }

    /// Gives the rectangle the size of the texture, drawing its anchors together. Nothing without a texture.
    void SetNativeSize();

    [[nodiscard]] base::Handle<Texture> MainTexture() const override { return _texture; }

    static void Reflect(base::TypeBuilder<RawImage>& type);

private:
    base::Handle<Texture> _texture;
};

}  // namespace engine::ui
