/*
 * Computes texture coordinates for sprites, keeps the named values of materials, and tells
 * reflection which fields and properties these assets have. The sprite constructor that takes a
 * whole texture and a finished load both end in DefaultToWholeTexture, which fills in a rectangle
 * still at its default. The two coordinate getters share UvInside and differ only in the margins
 * they pass.
 */
#include "base/reflection/type_builder.h"
#include "base/text/unicode.h"
#include "engine/assets/data_asset.h"
#include "engine/assets/material.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"

namespace engine {
namespace {

// Asking for the pixels decodes a PNG that is still kept as a file. An empty answer also covers a
// texture with a zero side, so nothing is divided by zero. In a texture 100 wide, a rect from 10
// to 30 with margins 2 and 3 gives 0.12 and 0.27.
Vector4 UvInside(const Sprite& sprite, const Vector4& margins) {
    if (!sprite.texture || sprite.texture->Pixels().empty()) return {};
    const Vector2 size = sprite.texture->Size();
    const Rect& rect = sprite.rect;
    return {(rect.x + margins.x) / size.x, (rect.y + margins.y) / size.y, (rect.XMax() - margins.z) / size.x,
            (rect.YMax() - margins.w) / size.y};
}

}  // namespace

// `whole` must not be null, since its name is read before anything is tested.
Sprite::Sprite(const Handle<Texture>& whole) : Object(whole->Name()), texture(whole) { DefaultToWholeTexture(); }

Sprite::Sprite(Handle<Texture> texture, const Rect& rect, const Vector4& border)
    : texture(std::move(texture)), rect(rect), border(border) {}

Vector2 Sprite::NativeSize() const { return rect.Size(); }
Vector4 Sprite::OuterUv() const { return UvInside(*this, {}); }
Vector4 Sprite::InnerUv() const { return UvInside(*this, border); }

void Sprite::DefaultToWholeTexture() {
    if (texture && rect == Rect{}) rect = Rect::FromCorners({}, texture->Size());
}

void Sprite::Reflect(base::TypeBuilder<Sprite>& type) {
    type.Base<Object>()
        .Field<&Sprite::texture>("texture")
        .Field<&Sprite::rect>("rect")
        .Field<&Sprite::border>("border")
        .AfterLoad<&Sprite::DefaultToWholeTexture>();
}

Handle<Texture> Material::GetTexture(const std::string& property) const {
    const auto found = _textures.find(property);
    return found == _textures.end() ? nullptr : found->second;
}

void Material::SetTexture(const std::string& property, Handle<Texture> texture) {
    _textures[property] = std::move(texture);
}

float Material::GetFloat(const std::string& property) const {
    const auto found = _floats.find(property);
    return found == _floats.end() ? 0 : found->second;
}

void Material::SetFloat(const std::string& property, float value) { _floats[property] = value; }

// The maps copy handles, not pixels: both materials point to the same textures, so editing one of
// those shows in both.
Handle<Material> Material::Copy() const {
    const auto copy = std::make_shared<Material>();
    copy->SetName(Name());
    copy->shader = shader;
    copy->color = color;
    copy->_textures = _textures;
    copy->_floats = _floats;
    return copy;
}

void Material::Reflect(base::TypeBuilder<Material>& type) {
    type.Base<Object>()
        .Field<&Material::shader>("shader")
        .Field<&Material::color>("color")
        .Field<&Material::_textures>("textures", base::kSerialized)
        .Field<&Material::_floats>("floats", base::kSerialized);
}

std::string TextAsset::Text() const { return base::DecodeText(_bytes); }

void TextAsset::Reflect(base::TypeBuilder<TextAsset>& type) { type.Base<Object>().Property<&TextAsset::Text>("text"); }

void DataAsset::Reflect(base::TypeBuilder<DataAsset>& type) { type.Base<Object>(); }

}  // namespace engine
