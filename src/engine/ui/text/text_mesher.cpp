#include "engine/ui/text/text_mesher.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

struct Attempt {
    int side;
    float largestGlyph;
};

constexpr float kLargestGlyph = 256;

/// What to try, each on an empty atlas, when the current one cannot take a text.
constexpr Attempt kAttempts[] = {
    {GlyphAtlas::kUsualSide, kLargestGlyph}, {2048, kLargestGlyph}, {4096, kLargestGlyph}, {4096, 64}, {4096, 16}};

/// Small letters look unevenly spaced on whole pixels, so they are rendered between them. Square scripts are not:
/// their many upright strokes would blur.
bool NeedsFinePlacing(char32_t character, float pixelSize) { return character < 0x2000 && pixelSize < 40; }

std::array<Vertex, 4> Corners(const Rect& box, const Vector4& uv, Pixel color) {
    return {{{{box.x, box.YMax()}, color, {uv.x, uv.w}},
             {{box.XMax(), box.YMax()}, color, {uv.z, uv.w}},
             {{box.XMax(), box.y}, color, {uv.z, uv.y}},
             {{box.x, box.y}, color, {uv.x, uv.y}}}};
}

}  // namespace

void TextMesher::Build(const TextLayout& layout, const Look& look, Mesh& mesh) {
    _largestGlyph = kLargestGlyph;
    _atlas = GlyphAtlas::Current();
    for (const Attempt& next : kAttempts) {
        if (TryBuild(layout, look, mesh) && !_atlas->IsCrowded()) return;
        _atlas = GlyphAtlas::Renew(next.side);
        _largestGlyph = next.largestGlyph;
    }
    // Tens of thousands of different glyphs: the text ends at the first that finds no room.
    static_cast<void>(TryBuild(layout, look, mesh));
}

bool TextMesher::TryBuild(const TextLayout& layout, const Look& look, Mesh& mesh) {
    mesh.Clear();
    for (const PlacedCharacter& placed : layout.characters) {
        const auto quad = Quad(placed, look);
        if (!quad) return false;
        mesh.AddQuad(*quad);
    }
    return true;
}

std::optional<std::array<Vertex, 4>> TextMesher::Quad(const PlacedCharacter& placed, const Look& look) {
    if (!_atlas) return {};
    constexpr float kSteps = GlyphAtlas::kSteps;
    const float pixelSize = Clamp(placed.size * look.pixelsPerUnit, 1.0f, _largestGlyph);
    const float density = pixelSize / placed.size;

    const float exactX = (look.origin.x + placed.x) * density;
    const float x =
        NeedsFinePlacing(placed.character, pixelSize) ? std::round(exactX * kSteps) / kSteps : std::round(exactX);
    const Vector2 pen{std::floor(x), std::round((look.origin.y - placed.baseline) * density)};

    const GlyphAtlas::Request request{placed.character, placed.style, RoundToInt(pixelSize * kSteps),
                                      RoundToInt((x - pen.x) * kSteps)};
    const auto glyph = placed.isMarkup ? GlyphAtlas::Glyph{} : _atlas->Find(look.typeface, request);
    if (!glyph) return {};

    const Rect pixels = glyph->box.height > 0 ? glyph->box : Rect{0, 0, placed.advance * density, 0};
    const Rect box = Rect::FromCorners((pen + pixels.Min()) / density, (pen + pixels.Max()) / density);
    const Color color = placed.color ? placed.color->WithAlpha(placed.color->a * look.color.a) : look.color;
    return Corners(box, glyph->uv, ToPixel(color));
}

}  // namespace engine::ui
