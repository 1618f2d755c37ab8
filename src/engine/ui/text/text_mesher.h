#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/ui/mesh.h"
#include "engine/ui/text/glyph_atlas.h"
#include "engine/ui/text/text_layout.h"

namespace engine::ui {

/// Turns placed characters into quads whose texels fall exactly on the screen's pixels. Each text owns one.
class TextMesher {
public:
    struct Look {
        const Typeface& typeface;
        /// Where the layout's top left corner lies in the mesh's space.
        Vector2 origin;
        float pixelsPerUnit;
        /// Its alpha also fades the colours of tags.
        Color color;
    };

    /// Replaces the mesh with a quad for each character: top left, top right, bottom right, bottom left. What has no
    /// picture gets a flat quad on the baseline, as wide as its advance.
    void Build(const TextLayout& layout, const Look& look, Mesh& mesh);
    /// One more quad, on the texture of the mesh last built. Absent when that has no room left.
    [[nodiscard]] std::optional<std::array<Vertex, 4>> Quad(const PlacedCharacter& placed, const Look& look);

    [[nodiscard]] base::Handle<Texture> GetTexture() const { return _atlas ? _atlas->GetTexture() : nullptr; }

private:
    [[nodiscard]] bool TryBuild(const TextLayout& layout, const Look& look, Mesh& mesh);

    std::shared_ptr<GlyphAtlas> _atlas;
    /// Glyphs of more pixels than this are rendered smaller and stretched.
    float _largestGlyph = 1;
};

}  // namespace engine::ui
