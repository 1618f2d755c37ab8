#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/text_style.h"

namespace engine::ui {

class Typeface;

/// A character at its place. `x` and `baseline` count from the rectangle's top left corner, rightward and downward.
struct PlacedCharacter : StyledCharacter {
    float x = 0;
    float baseline = 0;
    float advance = 0;
};

struct TextLine {
    /// The index, in code points, of the line's first character. The line break or blanks that end a line are its own.
    std::size_t start = 0;
    float left = 0;
    float top = 0;
    /// Without the blanks at which the line was wrapped.
    float width = 0;
    float height = 0;
};

/// A text broken into lines and aligned in a rectangle.
struct TextLayout {
    /// One for each code point, tags and line breaks included, up to the end of the last line that is kept.
    std::vector<PlacedCharacter> characters;
    /// Never empty.
    std::vector<TextLine> lines;
    float width = 0;
    float height = 0;

    /// The line that holds the character at `index`; the last line for any index past the end.
    [[nodiscard]] std::size_t LineOf(std::size_t index) const;
};

/// Wraps Latin text between words, and Chinese and Japanese between any two characters, except that no line begins
/// with closing punctuation or ends with opening punctuation. A word wider than the rectangle is cut.
[[nodiscard]] TextLayout LayOutText(std::u32string_view text, const Typeface& typeface, const TextFormat& format,
                                    float width, float height);

}  // namespace engine::ui
