/*
 * Breaks a text into lines and places its characters in a rectangle. Measure gives each code point
 * its look and advance, then LayOutText repeatedly lets FillLine choose how many characters the
 * next line takes, sizes that line and places it. Vertical alignment comes last, as it needs the
 * height of all lines. Spans into the character list are used throughout the loop, so the list
 * must not change its length before the loop ends.
 */
#include "engine/ui/text/text_layout.h"

#include <algorithm>
#include <span>

#include "engine/ui/text/typeface.h"

namespace engine::ui {
namespace {

/// Lets a text fit a rectangle of its own preferred size, whatever was rounded on the way.
constexpr float kTolerance = 0.01f;

constexpr std::u32string_view kNeverFirst =
    U"!%),.:;?]}"
    U"’”…‥、。々〉》」』】〕〗〜ぁぃぅぇぉっゃゅょゎゝゞァィゥェォッャュョヮヵヶ・ーヽヾ！％），．：；？］｝～\uFE0F"
    U"\u200D";
constexpr std::u32string_view kNeverLast = U"([{‘“〈《「『【〔〖（［｛\u200D";

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == U'\u3000' || c == U'\u200B'; }

/// The scripts that are written without blanks, and emoji.
bool StandsAlone(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x1F000;
}

bool MayBreakBetween(char32_t before, char32_t after) {
    // A break falls after a run of blanks, not before it, so the blanks stay with the line they
    // end.
    if (IsBlank(after)) return false;
    if (IsBlank(before)) return true;
    // A hyphen allows a break before a letter but not before a digit: "well-known" may be split,
    // "3-5" stays whole.
    const bool isGap = StandsAlone(before) || StandsAlone(after) || (before == '-' && after > '9');
    return isGap && kNeverFirst.find(after) == kNeverFirst.npos && kNeverLast.find(before) == kNeverLast.npos;
}

/// How many of `rest` go on the next line: at least one, unless there are none.
std::size_t FillLine(std::span<const PlacedCharacter> rest, const TextFormat& format, float width) {
    std::size_t lastBreak = 0;
    char32_t previous = 0;
    float pen = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const PlacedCharacter& placed = rest[i];
        if (placed.character == '\n') return i + 1;
        // Tags and other characters without width do not become `previous`, so a tag inside a word
        // opens no gap in it.
        if (!format.wrap || placed.advance == 0) continue;
        // The first character with a width is accepted even if it is wider than the line;
        // otherwise the layout would make no progress.
        if (pen > 0) {
            if (MayBreakBetween(previous, placed.character)) lastBreak = i;
            const bool overflows = pen + placed.advance > width + kTolerance;
            // Blanks may hang over the edge. For "ab cdefg" with 10 units each and a width of 50,
            // "e" overflows and the line ends after the blank, at 3. Without such a gap the word
            // is cut at `i`.
            if (overflows && !IsBlank(placed.character)) return lastBreak > 0 ? lastBreak : i;
        }
        pen += placed.advance;
        previous = placed.character;
    }
    return rest.size();
}

float WidthOf(std::span<const PlacedCharacter> line, bool wrapped) {
    // Only a wrapped line loses its trailing blanks. On the last line they count, so the caret of
    // a text input moves on when a blank is typed.
    while (wrapped && !line.empty() && (line.back().isMarkup || IsBlank(line.back().character))) {
        line = line.first(line.size() - 1);
    }
    float width = 0;
    for (const auto& placed : line) width += placed.advance;
    return width;
}

float LargestSize(std::span<const PlacedCharacter> line, const TextFormat& format) {
    float size = 0;
    for (const auto& placed : line) {
        if (placed.advance > 0) size = std::max(size, placed.size);
    }
    // A line with nothing visible takes the format's size, so empty lines keep their height.
    return size > 0 ? size : static_cast<float>(std::max(format.fontSize, 1));
}

void Place(std::span<PlacedCharacter> line, float left, float baseline) {
    for (auto& placed : line) {
        placed.x = left;
        placed.baseline = baseline;
        left += placed.advance;
    }
}

std::vector<PlacedCharacter> Measure(std::u32string_view text, const Typeface& typeface, const TextFormat& format) {
    std::vector<PlacedCharacter> characters;
    characters.reserve(text.size());
    for (const auto& styled : ApplyMarkup(text, format)) {
        const float advance = styled.isMarkup ? 0 : typeface.Advance(styled.character, styled.style) * styled.size;
        characters.push_back({styled, 0, 0, advance});
    }
    return characters;
}

}  // namespace

std::size_t TextLayout::LineOf(std::size_t index) const {
    const auto after =
        std::partition_point(lines.begin(), lines.end(), [index](const TextLine& line) { return line.start <= index; });
    return after - lines.begin() - 1;
}

TextLayout LayOutText(std::u32string_view text, const Typeface& typeface, const TextFormat& format, float width,
                      float height) {
    TextLayout layout{.characters = Measure(text, typeface, format)};
    std::size_t start = 0;
    float top = 0;
    // Runs at least once, so an empty text still has a line, and a final line break is followed by
    // an empty one.
    for (bool more = true; more;) {
        const auto rest = std::span(layout.characters).subspan(start);
        const auto characters = rest.first(FillLine(rest, format, width));
        const bool endsInBreak = !characters.empty() && characters.back().character == '\n';
        more = endsInBreak || characters.size() < rest.size();

        const float size = LargestSize(characters, format);
        TextLine line{start, 0, top, WidthOf(characters, more && !endsInBreak), size * typeface.LineHeight()};
        // The first line is kept however low the rectangle is. Leaving here keeps `start` at the
        // dropped line, where the characters are cut off below.
        if (format.truncate && !layout.lines.empty() && top + line.height > height + kTolerance) break;
        line.left = (width - line.width) * HorizontalShare(format.alignment);
        Place(characters, line.left, top + size * typeface.Ascent());

        layout.lines.push_back(line);
        layout.width = std::max(layout.width, line.width);
        layout.height = top + line.height;
        top += line.height * format.lineSpacing;
        start += characters.size();
    }
    layout.characters.resize(start);

    // Can be negative when the lines are taller than the rectangle. Lines and baselines move
    // together, so the two stay in step.
    const float drop = (height - layout.height) * VerticalShare(format.alignment);
    for (auto& line : layout.lines) line.top += drop;
    for (auto& placed : layout.characters) placed.baseline += drop;
    return layout;
}

}  // namespace engine::ui
