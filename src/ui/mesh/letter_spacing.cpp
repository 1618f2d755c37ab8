/*
 * Spreads text by moving the six vertices of each character sideways. ModifyMesh flattens the mesh
 * into a triangle stream, ModifyVertices finds where each line of the label's layout begins in it,
 * and SpaceLine shifts that line's letters. This relies on the stream and the layout holding the
 * same characters in the same order.
 */
#include "ui/mesh/letter_spacing.h"

#include "base/text/unicode.h"
#include "engine/loop/console.h"
#include "engine/ui/text/text.h"

namespace lumbra {
namespace {

using engine::ui::TextLayout;
using engine::ui::Vertex;

// Two triangles for each character. Blanks and tags count as well, since line starts are turned
// into vertex positions by plain multiplication.
constexpr std::size_t kVerticesPerGlyph = 6;

/// A line without the break or blank that ended it. Chinese wraps without either, and then the last letter stays.
std::string LineText(const TextLayout& layout, std::size_t line) {
    const bool isLast = line + 1 == layout.lines.size();
    const std::size_t start = layout.lines[line].start;
    std::size_t end = isLast ? layout.characters.size() : layout.lines[line + 1].start;
    if (end > start) {
        const char32_t last = layout.characters[end - 1].character;
        // A break or wrapping blank left in would count as a letter and throw off the alignment.
        // On the last line a trailing blank is kept.
        if (last == '\n' || (!isLast && base::IsWhiteSpace(last))) --end;
    }

    std::string text;
    for (std::size_t i = start; i < end; ++i) base::AppendUtf8(text, layout.characters[i].character);
    return text;
}

/// `vertices` begin with the line's and may end before it does.
void SpaceLine(std::span<Vertex> vertices, std::string_view line, bool skipTags, float gap, float alignment) {
    int letters = static_cast<int>(base::CodePointCount(line));
    const auto tags =
        skipTags ? LetterSpacing::GetRegexMatchedTagCollection(line, letters) : std::vector<base::Match>();
    // The share of the added width by which the line moves back. Five letters with a gap of 2 and
    // an alignment of 0.5 give 4, so the letters shift by -4, -2, 0, 2 and 4.
    const float lineOffset = static_cast<float>(letters - 1) * gap * alignment;

    auto tag = tags.begin();
    int letter = 0;
    for (std::size_t offset = 0; offset < line.size() && vertices.size() >= kVerticesPerGlyph;) {
        if (tag != tags.end() && offset >= tag->End()) ++tag;
        if (tag == tags.end() || offset < tag->Start()) {
            const float shift = gap * static_cast<float>(letter++) - lineOffset;
            for (Vertex& vertex : vertices.first(kVerticesPerGlyph)) vertex.position.x += shift;
        }
        // Characters inside a tag also use up six vertices, though they are not moved and do not
        // advance the letter count.
        base::NextCodePoint(line, offset);
        vertices = vertices.subspan(kVerticesPerGlyph);
    }
}

}  // namespace

void LetterSpacing::SetSpacing(float spacing) {
    // Setting the same value again does not ask for a new mesh.
    if (std::exchange(_spacing, spacing) == spacing) return;
    if (const auto graphic = GetGraphic()) graphic->SetVerticesDirty();
}

void LetterSpacing::ModifyMesh(engine::ui::Mesh& mesh) {
    if (!IsActiveAndEnabled()) return;
    std::vector<Vertex> stream = mesh.TriangleStream();
    ModifyVertices(stream);
    mesh.Clear();
    mesh.AddTriangleStream(stream);
}

void LetterSpacing::ModifyVertices(std::span<Vertex> vertices) const {
    if (!IsActiveAndEnabled()) return;
    const auto label = FindComponent<engine::ui::Text>();
    if (!label) return engine::Console::Warning("LetterSpacing: Missing Text component");

    const TextLayout layout = label->Layout();
    // A spacing of 10 at font size 20 gives a gap of 2.
    const float gap = _spacing * static_cast<float>(label->FontSize()) / 100;
    for (std::size_t line = 0; line < layout.lines.size(); ++line) {
        const std::size_t first = layout.lines[line].start * kVerticesPerGlyph;
        // The stream can hold fewer characters than the layout, and then the remaining lines have
        // nothing to move.
        if (first >= vertices.size()) return;
        SpaceLine(vertices.subspan(first), LineText(layout, line), useRichText && label->RichText(), gap,
                  HorizontalShare(label->Alignment()));
    }
}

std::vector<base::Match> LetterSpacing::GetRegexMatchedTagCollection(std::string_view line,
                                                                     int& lineLengthWithoutTags) {
    static const base::Pattern pattern(SupportedTagRegexPattersn);
    std::vector<base::Match> tags = pattern.FindAll(line);
    std::size_t length = base::CodePointCount(line);
    // "a<b>b</b>" has 9 code points, of which the tags take 3 and 4, leaving 2 letters.
    for (const base::Match& tag : tags) length -= base::CodePointCount(tag[0]);
    lineLengthWithoutTags = static_cast<int>(length);
    return tags;
}

}  // namespace lumbra
