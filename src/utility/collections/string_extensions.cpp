/*
 * Cuts, reverses, joins and measures text, and turns it into label records. The functions that
 * take pieces out meet in the `PopRange` with a start and a count, which alone checks the range
 * and writes `remaining`. Those that stop at a character first let `GetRange` find the piece, then
 * have that `PopRange` remove it. No state is kept between calls.
 */
#include "utility/collections/string_extensions.h"

#include <algorithm>

#include "base/text/format.h"
#include "base/text/strings.h"
#include "base/text/unicode.h"
#include "engine/math/random.h"
#include "utility/collections/items.h"

namespace lumbra::UtilityLibs::StringExtensions {
namespace {

using engine::ui::Font;
using engine::ui::LabelRecord;

// The mask keeps the top six bits, so this holds for 0xD800 to 0xDBFF, and the next test for
// 0xDC00 to 0xDFFF.
bool IsHighSurrogate(char16_t unit) { return (unit & 0xFC00) == 0xD800; }
bool IsLowSurrogate(char16_t unit) { return (unit & 0xFC00) == 0xDC00; }

std::vector<std::string> SplitAt(std::string_view s, char32_t separator) {
    return base::Split(s, base::ToText(separator));
}

}  // namespace

char16_t Pop(std::u16string_view s, int index, std::u16string& remaining) {
    // With a count of 1, `PopRange` either throws or gives one unit, so `front` never meets an
    // empty string. That unit may be half of a surrogate pair.
    return PopRange(s, index, 1, remaining).front();
}

char16_t Pop(std::u16string_view s, std::u16string& remaining) { return Pop(s, 0, remaining); }

char16_t PopRandom(std::u16string_view s, std::u16string& remaining) {
    return Pop(s, engine::Random::Range(0, Items::Count(s)), remaining);
}

std::u16string PopRange(std::u16string_view s, int startIndex, int count, std::u16string& remaining) {
    // `s` may be a view of `remaining`, so the work is done on a copy and `remaining` is written
    // last.
    std::u16string rest(s);
    std::u16string popped;
    if (count > 0) {
        Items::CheckRange(s.size(), startIndex, count);
        popped = rest.substr(startIndex, count);
        rest.erase(startIndex, count);
    }
    remaining = std::move(rest);
    return popped;
}

std::u16string PopRange(std::u16string_view s, int count, std::u16string& remaining) {
    return PopRange(s, 0, count, remaining);
}

std::u16string PopRange(std::u16string_view s, int startIndex, char16_t stopCharacter, std::u16string& remaining) {
    std::u16string popped = GetRange(s, startIndex, stopCharacter);
    // One more than the piece also removes the stop character; the limit covers a piece that ran
    // to the end. In "ab,cd" a comma takes min(3, 5) = 3 and leaves "cd"; in "cd" it takes min(3,
    // 2) = 2 and leaves nothing. A start past the end makes the count negative, which takes
    // nothing.
    PopRange(s, startIndex, std::min(Items::Count(popped) + 1, Items::Count(s) - startIndex), remaining);
    return popped;
}

std::u16string PopRange(std::u16string_view s, char16_t stopCharacter, std::u16string& remaining) {
    return PopRange(s, 0, stopCharacter, remaining);
}

std::u16string GetRange(std::u16string_view s, int startIndex) {
    if (startIndex >= Items::Count(s)) return {};
    // Only a negative start can still fail here, as the line above has dealt with those past the
    // end.
    Items::CheckRange(s.size(), startIndex);
    return std::u16string(s.substr(startIndex));
}

std::u16string GetRange(std::u16string_view s, int startIndex, char16_t stopCharacter) {
    const std::u16string rest = GetRange(s, startIndex);
    // Without a stop character `find` gives `npos`, and `substr` then takes the whole rest.
    return rest.substr(0, rest.find(stopCharacter));
}

std::u16string GetRange(std::u16string_view s, char16_t stopCharacter) { return GetRange(s, 0, stopCharacter); }

std::u16string Reverse(std::u16string_view s) {
    std::u16string reversed(s.rbegin(), s.rend());
    // Reversing single units leaves each pair with its low half first. Swapping the two restores
    // it, and the extra step keeps the loop from looking at the second half again: a, high, low
    // becomes low, high, a and then high, low, a.
    for (size_t i = 0; i + 1 < reversed.size(); ++i) {
        if (!IsLowSurrogate(reversed[i]) || !IsHighSurrogate(reversed[i + 1])) continue;
        std::swap(reversed[i], reversed[i + 1]);
        ++i;
    }
    return reversed;
}

std::string Capitalized(std::string_view s) {
    if (s.empty()) return {};
    size_t firstEnd = 0;
    base::NextCodePoint(s, firstEnd);
    return base::ToUpper(s.substr(0, firstEnd)).append(s.substr(firstEnd));
}

std::string Capitalized(const char* s) { return Capitalized(std::string_view(s ? s : "")); }

std::vector<std::string>& Capitalized(std::vector<std::string>& stringArray) {
    for (std::string& s : stringArray) s = Capitalized(s);
    return stringArray;
}

std::string Concat(std::span<const std::string> stringArray, std::string_view separator) {
    return base::Join(stringArray, separator);
}

std::string Concat(std::span<const std::string> stringArray, char separator) {
    return Concat(stringArray, std::string_view(&separator, 1));
}

float GetWidth(std::string_view s, const Font& font) {
    float width = 0;
    for (const char32_t character : base::ToCodePoints(s)) width += font.Measure(character).advance;
    return width;
}

engine::Rect GetRect(std::string_view s, const Font& font, int size, engine::ui::FontStyle fontStyle) {
    engine::Rect finished;
    // `line` holds the width so far and the tallest glyph of the current line, while `finished`
    // holds the widest line and the height of those already ended. An empty line is as high as
    // `size`. With glyphs of size 10 and `size` 10, "a", two line feeds and "b" give 10 + 10 + 10
    // = 30.
    engine::Vector2 line;
    for (const char32_t character : base::ToCodePoints(s)) {
        if (character == '\n') {
            finished.height += line.y == 0 ? static_cast<float>(size) : line.y;
            line = {};
        } else {
            const engine::ui::GlyphMetrics glyph = font.Measure(character, size, fontStyle);
            line = {line.x + glyph.advance, std::max(line.y, static_cast<float>(glyph.size))};
            finished.width = std::max(finished.width, line.x);
        }
    }
    return {0, 0, finished.width, finished.height + line.y};
}

LabelRecord ToGUIContent(std::string_view s) { return {std::string(s)}; }

LabelRecord ToGUIContent(std::string_view s, char32_t labelTooltipSeparator) {
    const auto parts = SplitAt(s, labelTooltipSeparator);
    return parts.size() < 2 ? ToGUIContent(s) : LabelRecord{parts[0], parts[1]};
}

std::vector<LabelRecord> ToGUIContents(std::span<const std::string> labels, char32_t labelTooltipSeparator) {
    return Items::Map(labels, [=](const std::string& label) {
        // The zero test comes first, so that no split is tried with that character. A label
        // "a|b|c" split at "|" stays whole here, though `ToGUIContent` with the same separator
        // would give "a" and "b".
        const bool splits = labelTooltipSeparator != 0 && SplitAt(label, labelTooltipSeparator).size() == 2;
        return splits ? ToGUIContent(label, labelTooltipSeparator) : ToGUIContent(label);
    });
}

std::vector<LabelRecord> ToGUIContents(std::span<const std::string> labels, std::span<const std::string> tooltips) {
    // Checked before the loop, which indexes the tooltips by label. Tooltips beyond the last label
    // are ignored.
    Items::CheckRange(tooltips.size(), 0, Items::Count(labels));
    std::vector<LabelRecord> records;
    for (size_t i = 0; i < labels.size(); ++i) records.push_back({labels[i], tooltips[i]});
    return records;
}

}  // namespace lumbra::UtilityLibs::StringExtensions
