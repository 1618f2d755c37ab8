#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text/font.h"
#include "engine/ui/text/text_mesher.h"

namespace engine::ui {

/// A label. It is white, 14 units high and in the default font until told otherwise.
///
/// Its mesh has one quad for each code point of the displayed text, tags and line breaks included, with the corners
/// in the order top left, top right, bottom right, bottom left. Only truncation makes it shorter. Main thread only.
class Text : public Graphic {
public:
    [[nodiscard]] const std::string& GetText() const { return _text; }
    void SetText(std::string text) { Change(_text, std::move(text)); }
    /// Absent stands for the default font.
    [[nodiscard]] base::Handle<Font> GetFont() const { return _font; }
    void SetFont(base::Handle<Font> font) { Change(_font, std::move(font)); }

    [[nodiscard]] int FontSize() const { return _format.fontSize; }
    void SetFontSize(int size) { Change(_format.fontSize, size); }
    [[nodiscard]] FontStyle GetFontStyle() const { return _format.fontStyle; }
    void SetFontStyle(FontStyle style) { Change(_format.fontStyle, style); }
    [[nodiscard]] TextAlignment Alignment() const { return _format.alignment; }
    void SetAlignment(TextAlignment alignment) { Change(_format.alignment, alignment); }
    [[nodiscard]] float LineSpacing() const { return _format.lineSpacing; }
    void SetLineSpacing(float factor) { Change(_format.lineSpacing, factor); }
    [[nodiscard]] bool RichText() const { return _format.richText; }
    void SetRichText(bool richText) { Change(_format.richText, richText); }
    [[nodiscard]] bool Wrap() const { return _format.wrap; }
    void SetWrap(bool wrap) { Change(_format.wrap, wrap); }
    [[nodiscard]] bool Truncate() const { return _format.truncate; }
    void SetTruncate(bool truncate) { Change(_format.truncate, truncate); }

    /// The displayed text in the rectangle as it is now.
    [[nodiscard]] TextLayout Layout() const;
    /// How far a character moves the pen in the label's font, size and style.
    [[nodiscard]] float AdvanceOf(char32_t character) const;

    /// Of the longest line, without wrapping.
    [[nodiscard]] float PreferredWidth() override;
    /// Of all lines at the present width.
    [[nodiscard]] float PreferredHeight() override;
    [[nodiscard]] base::Handle<Texture> MainTexture() const override { return _mesher.GetTexture(); }
    [[nodiscard]] bool SnapsToPixels() const override { return true; }
    void SetVerticesDirty() override;

    static void Reflect(base::TypeBuilder<Text>& type);

protected:
    /// What is laid out and drawn. A derived label may show something other than its source text.
    [[nodiscard]] virtual const std::string& DisplayedText() const { return _text; }
    void OnPopulateMesh(Mesh& mesh) override;

    /// A single glyph in the label's look, for a derived label to add to the mesh that this class has just filled.
    /// One that the font lacks is a plain quad.
    [[nodiscard]] std::array<Vertex, 4> GlyphQuad(char32_t character);

private:
    template <class T>
    void Change(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        SetVerticesDirty();
    }

    [[nodiscard]] TextMesher::Look CurrentLook() const;
    [[nodiscard]] TextLayout LayOutWhole(bool wrap) const;

    std::string _text;
    base::Handle<Font> _font;
    TextFormat _format;
    TextMesher _mesher;
    /// A size fitter asks for these in every frame.
    std::optional<float> _preferredWidth;
    std::optional<float> _preferredHeight;
};

/// A text that stands in the world, outside any canvas. It keeps what it is given; only canvases are drawn.
class WorldText : public Component {
public:
    std::string text;
    base::Handle<Font> font;

    static void Reflect(base::TypeBuilder<WorldText>& type);
};

}  // namespace engine::ui
