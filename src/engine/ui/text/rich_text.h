#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/ui/text/text_style.h"

namespace engine::ui {

/// One character of a text with the look that the tags around it give it.
struct StyledCharacter {
    char32_t character = 0;
    /// Part of a tag: it keeps its index, but takes no room and is not drawn.
    bool isMarkup = false;
    FontStyle style = FontStyle::Normal;
    float size = 0;
    /// Absent outside colour tags.
    std::optional<Color> color;
};

/// The length of the tag at the start of `text`, or 0 when none begins there.
///
/// The tags are <b>, <i>, <size=20>, <color=#rrggbb> (also #rgb, with alpha, or a name such as red) and <material=1>,
/// each with its closing form.
[[nodiscard]] std::size_t TagLength(std::u32string_view text);

/// Gives one entry for each character of `text`, those of the tags included.
///
/// Any text is accepted: what is no tag shows as written, a tag left open lasts to the end, and a value that makes
/// no sense or a closing tag without a partner changes nothing.
[[nodiscard]] std::vector<StyledCharacter> ApplyMarkup(std::u32string_view text, const TextFormat& format);

}  // namespace engine::ui
