#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/rect.h"
#include "engine/ui/label_record.h"
#include "engine/ui/text/font.h"

/// What takes an index or a count works on UTF-16 (see `base::ToUtf16`), and the rest on UTF-8. An index outside the
/// text is an OutOfRangeError. `remaining` may be the text itself.
namespace lumbra::UtilityLibs::StringExtensions {

char16_t Pop(std::u16string_view s, int index, std::u16string& remaining);
char16_t Pop(std::u16string_view s, std::u16string& remaining);
char16_t PopRandom(std::u16string_view s, std::u16string& remaining);

/// A count of 0 or less takes nothing.
std::u16string PopRange(std::u16string_view s, int startIndex, int count, std::u16string& remaining);
std::u16string PopRange(std::u16string_view s, int count, std::u16string& remaining);
/// Takes all up to the stop character or the end. The stop character is in neither the result nor the rest.
std::u16string PopRange(std::u16string_view s, int startIndex, char16_t stopCharacter, std::u16string& remaining);
std::u16string PopRange(std::u16string_view s, char16_t stopCharacter, std::u16string& remaining);

/// Empty when `startIndex` is at or past the end.
[[nodiscard]] std::u16string GetRange(std::u16string_view s, int startIndex);
[[nodiscard]] std::u16string GetRange(std::u16string_view s, int startIndex, char16_t stopCharacter);
[[nodiscard]] std::u16string GetRange(std::u16string_view s, char16_t stopCharacter);

// Without these, a plain character would be taken for a count or an index.
inline std::u16string PopRange(std::u16string_view s, int startIndex, char stopCharacter, std::u16string& remaining) {
    return PopRange(s, startIndex, static_cast<char16_t>(stopCharacter), remaining);
}
inline std::u16string PopRange(std::u16string_view s, char stopCharacter, std::u16string& remaining) {
    return PopRange(s, 0, stopCharacter, remaining);
}
[[nodiscard]] inline std::u16string GetRange(std::u16string_view s, char stopCharacter) {
    return GetRange(s, 0, static_cast<char16_t>(stopCharacter));
}

/// Surrogate pairs stay together.
[[nodiscard]] std::u16string Reverse(std::u16string_view s);

[[nodiscard]] std::string Capitalized(std::string_view s);
/// A null text gives "".
[[nodiscard]] std::string Capitalized(const char* s);
/// In place.
std::vector<std::string>& Capitalized(std::vector<std::string>& stringArray);

[[nodiscard]] std::string Concat(std::span<const std::string> stringArray, std::string_view separator = {});
[[nodiscard]] std::string Concat(std::span<const std::string> stringArray, char separator);

/// At the font's own size.
[[nodiscard]] float GetWidth(std::string_view s, const engine::ui::Font& font);
/// The room that the lines of the text take. A line feed at its end starts no line.
[[nodiscard]] engine::Rect GetRect(std::string_view s, const engine::ui::Font& font, int size,
                                   engine::ui::FontStyle fontStyle);

[[nodiscard]] engine::ui::LabelRecord ToGUIContent(std::string_view s);
/// The first part is the text and the second the tooltip; any further ones are dropped.
[[nodiscard]] engine::ui::LabelRecord ToGUIContent(std::string_view s, char32_t labelTooltipSeparator);
/// Only a label of exactly two parts is split, and none by the zero character.
[[nodiscard]] std::vector<engine::ui::LabelRecord> ToGUIContents(std::span<const std::string> labels,
                                                                 char32_t labelTooltipSeparator);
/// Throws OutOfRangeError when there are too few tooltips.
[[nodiscard]] std::vector<engine::ui::LabelRecord> ToGUIContents(std::span<const std::string> labels,
                                                                 std::span<const std::string> tooltips);

}  // namespace lumbra::UtilityLibs::StringExtensions
