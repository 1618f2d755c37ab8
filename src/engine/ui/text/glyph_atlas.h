#pragma once

#include <compare>
#include <map>
#include <memory>
#include <optional>

#include "engine/assets/texture.h"
#include "engine/math/rect.h"
#include "engine/ui/text/text_style.h"

namespace engine::ui {

class Typeface;

/// A texture of rendered glyphs, white with their coverage as the alpha, shared by the texts that use it.
///
/// A glyph never moves. When an atlas fills up, a new one takes over and the old one goes with the last mesh that
/// refers to it, so no text is ever rebuilt on another's account. Main thread only.
class GlyphAtlas {
public:
    static constexpr int kUsualSide = 1024;
    /// Sizes and shifts are counted in this fraction of a pixel.
    static constexpr int kSteps = 4;

    struct Request {
        char32_t character;
        FontStyle style;
        int sizeSteps;
        int shiftSteps;

        auto operator<=>(const Request&) const = default;
    };

    struct Glyph {
        /// In pixels from the pen, y upward. Without a size for a blank.
        Rect box;
        /// Left, bottom, right, top.
        Vector4 uv;
    };

    explicit GlyphAtlas(int side);

    /// The atlas that takes new glyphs.
    [[nodiscard]] static std::shared_ptr<GlyphAtlas> Current();
    /// Makes an empty atlas the current one.
    [[nodiscard]] static std::shared_ptr<GlyphAtlas> Renew(int side);

    /// Renders the glyph on first use. Absent when there is no room for it.
    [[nodiscard]] std::optional<Glyph> Find(const Typeface& typeface, const Request& request);
    /// True a little before the atlas is full, which leaves room for the glyphs that decorate a finished text.
    [[nodiscard]] bool IsCrowded() const;
    [[nodiscard]] const base::Handle<Texture>& GetTexture() const { return _texture; }

private:
    struct Spot {
        int x = 0;
        int y = 0;
    };

    [[nodiscard]] std::optional<Spot> Reserve(int width, int height);

    int _side;
    base::Handle<Texture> _texture;
    std::map<std::pair<std::uint32_t, Request>, Glyph> _glyphs;
    Spot _next;
    int _rowHeight = 0;
};

}  // namespace engine::ui
