#pragma once

#include "base/enum_names.h"

namespace engine::ui {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
ENUM_NAMES(FontStyle, Normal, Bold, Italic, BoldAndItalic)

constexpr FontStyle operator|(FontStyle a, FontStyle b) {
    return static_cast<FontStyle>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr bool Has(FontStyle style, FontStyle part) { return (style | part) == style; }

/// Where a text sits in its rectangle.
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
ENUM_NAMES(TextAlignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight)

/// The share of the spare width that lies left of a line: 0, 0.5 or 1.
constexpr float HorizontalShare(TextAlignment alignment) { return (static_cast<int>(alignment) % 3) * 0.5f; }

/// The share of the spare height that lies above the text: 0, 0.5 or 1.
constexpr float VerticalShare(TextAlignment alignment) {
    const int row = static_cast<int>(alignment) / 3;
    return static_cast<float>(row) * 0.5f;
}

/// How a text is set. Sizes are in the units of its rectangle.
struct TextFormat {
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAlignment alignment = TextAlignment::TopLeft;
    /// A factor on the font's line height.
    float lineSpacing = 1;
    bool richText = true;
    /// Break lines that are wider than the rectangle.
    bool wrap = true;
    /// Drop the lines below the rectangle. The first line always stays.
    bool truncate = true;
};

}  // namespace engine::ui
