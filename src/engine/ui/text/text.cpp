/*
 * Connects a label's settings to layout and mesh building. Both drawing and measuring lay out
 * DisplayedText afresh; only the two preferred sizes are cached, until SetVerticesDirty drops
 * them.
 */
#include "engine/ui/text/text.h"

#include "base/text/unicode.h"
#include "engine/ui/text/typeface.h"

namespace engine::ui {

TextLayout Text::Layout() const {
    const Vector2 size = Rectangle().Size();
    return LayOutText(base::ToCodePoints(DisplayedText()), Font::TypefaceOf(_font), _format, size.x, size.y);
}

TextLayout Text::LayOutWhole(bool wrap) const {
    TextFormat format = _format;
    format.wrap = wrap;
    format.truncate = false;
    // A height of 0 does no harm: with truncation off no line is dropped for it, and it moves the
    // lines without changing the measured height.
    return LayOutText(base::ToCodePoints(DisplayedText()), Font::TypefaceOf(_font), format, Rectangle().Size().x, 0);
}

float Text::AdvanceOf(char32_t character) const {
    return Font::TypefaceOf(_font).Advance(character, _format.fontStyle) * _format.fontSize;
}

float Text::PreferredWidth() {
    if (!_preferredWidth) _preferredWidth = LayOutWhole(false).width;
    return *_preferredWidth;
}

float Text::PreferredHeight() {
    if (!_preferredHeight) _preferredHeight = LayOutWhole(_format.wrap).height;
    return *_preferredHeight;
}

void Text::SetVerticesDirty() {
    Graphic::SetVerticesDirty();
    _preferredWidth = _preferredHeight = std::nullopt;
}

TextMesher::Look Text::CurrentLook() const {
    const Rect rect = Rectangle().LocalRect();
    return {Font::TypefaceOf(_font), {rect.x, rect.YMax()}, PixelsPerUnit(), GetColor()};
}

void Text::OnPopulateMesh(Mesh& mesh) { _mesher.Build(Layout(), CurrentLook(), mesh); }

std::array<Vertex, 4> Text::GlyphQuad(char32_t character) {
    const Typeface& typeface = Font::TypefaceOf(_font);
    // The first line is kept even when truncating at height 0, so there is a character to take.
    // Without an atlas or room in it, the result is four default vertices.
    PlacedCharacter placed = LayOutText({&character, 1}, typeface, _format, 0, 0).characters.front();
    if (!typeface.Covers(character)) placed.character = Typeface::kSolid;
    return _mesher.Quad(placed, CurrentLook()).value_or(std::array<Vertex, 4>{});
}

}  // namespace engine::ui
