/*
 * Renders glyphs on demand into one square texture and remembers where each one lies. Find looks
 * up the request, and on a miss renders it, has Reserve find a spot, and copies the coverage in.
 * Reserve fills rows from left to right and starts a new one below when a glyph does not fit.
 * Space is not given back, so a full atlas is replaced through Renew.
 */
#include "engine/ui/text/glyph_atlas.h"

#include <algorithm>

#include "engine/ui/text/typeface.h"

namespace engine::ui {
namespace {

/// Keeps a filtered glyph from showing its neighbour.
constexpr int kGap = 1;

// Does not keep the atlas alive: a caller must hold the pointer it gets from Current or Renew, or
// the next call to Current makes a new atlas.
std::weak_ptr<GlyphAtlas> current;

}  // namespace

GlyphAtlas::GlyphAtlas(int side)
    : _side(side), _texture(std::make_shared<Texture>(side, side, Pixel{255, 255, 255, 0})) {}

std::shared_ptr<GlyphAtlas> GlyphAtlas::Current() {
    auto atlas = current.lock();
    return atlas ? atlas : Renew(kUsualSide);
}

std::shared_ptr<GlyphAtlas> GlyphAtlas::Renew(int side) {
    auto atlas = std::make_shared<GlyphAtlas>(side);
    current = atlas;
    return atlas;
}

// For a side of 1024 the limit is 960, measured at the lower edge of the row being filled.
bool GlyphAtlas::IsCrowded() const { return _next.y + _rowHeight > _side - _side / 16; }

std::optional<GlyphAtlas::Spot> GlyphAtlas::Reserve(int width, int height) {
    if (_next.x + width + 2 * kGap > _side) _next = {0, _next.y + std::exchange(_rowHeight, 0)};
    if (width + 2 * kGap > _side || _next.y + height + 2 * kGap > _side) return {};

    // A first glyph of 10 by 12 gets the spot (1, 1) and the next one in the row starts at x = 12,
    // which leaves column 11 clear. The row below starts its glyphs at y = 14.
    const Spot spot{_next.x + kGap, _next.y + kGap};
    _next.x += width + kGap;
    _rowHeight = std::max(_rowHeight, height + kGap);
    return spot;
}

std::optional<GlyphAtlas::Glyph> GlyphAtlas::Find(const Typeface& typeface, const Request& request) {
    const std::pair key(typeface.Id(), request);
    if (const auto known = _glyphs.find(key); known != _glyphs.end()) return known->second;

    constexpr float kStep = 1.0f / kSteps;
    const auto image =
        typeface.Render(request.character, request.style, request.sizeSteps * kStep, request.shiftSteps * kStep);
    // A blank is remembered without taking room, and counts as found.
    if (image.coverage.empty()) return _glyphs[key] = {};
    const auto spot = Reserve(image.width, image.height);
    // Nothing is remembered here, so the same request can be tried again.
    if (!spot) return {};

    const auto pixels = _texture->EditPixels();
    auto coverage = image.coverage.begin();
    for (int y = spot->y; y < spot->y + image.height; ++y) {
        for (Pixel& pixel : pixels.subspan(y * _side + spot->x, image.width)) pixel.a = *coverage++;
    }

    const Vector2 size{static_cast<float>(image.width), static_cast<float>(image.height)};
    // Pixel rows count from the top but uv from the bottom, hence the flip: row 1 of 1024 has its
    // upper edge at 1023.
    const Vector2 topLeft{static_cast<float>(spot->x), static_cast<float>(_side - spot->y)};
    const Rect box{static_cast<float>(image.left), image.top - size.y, size.x, size.y};
    return _glyphs[key] = {box, Vector4{topLeft.x, topLeft.y - size.y, topLeft.x + size.x, topLeft.y} / _side};
}

}  // namespace engine::ui
