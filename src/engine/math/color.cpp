/*
 * Turns text into a colour. The digits after a '#' and those in the table of names go through the
 * same `ParseDigits`.
 */
#include "engine/math/color.h"

#include <charconv>
#include <utility>

namespace engine {
namespace {

constexpr std::pair<std::string_view, std::string_view> kNamedColors[] = {
    {"aqua", "0ff"},         {"black", "000"},     {"blue", "00f"},      {"brown", "a52a2a"},  {"cyan", "0ff"},
    {"darkblue", "0000a0"},  {"fuchsia", "f0f"},   {"gray", "808080"},   {"green", "008000"},  {"grey", "808080"},
    {"lightblue", "add8e6"}, {"lime", "0f0"},      {"magenta", "f0f"},   {"maroon", "800000"}, {"navy", "000080"},
    {"olive", "808000"},     {"orange", "ffa500"}, {"purple", "800080"}, {"red", "f00"},       {"silver", "c0c0c0"},
    {"teal", "008080"},      {"white", "fff"},     {"yellow", "ff0"}};

std::optional<Color> ParseDigits(std::string_view digits) {
    // Five digits count as two per channel and then fail the length check, which takes only 3, 4,
    // 6 or 8.
    const size_t width = digits.size() > 4 ? 2 : 1;
    if (digits.size() != 3 * width && digits.size() != 4 * width) return std::nullopt;

    Color color;
    for (int channel = 0; !digits.empty(); ++channel, digits.remove_prefix(width)) {
        uint8_t value = 0;
        const char* end = digits.data() + width;
        // Parsing stops at the first character that is no hexadecimal digit, so stopping short of
        // `end` means bad input.
        if (std::from_chars(digits.data(), end, value, 16).ptr != end) return std::nullopt;
        // Dividing by 15 makes a short digit equal to its doubled form: "8" gives 8/15, just as
        // "88" gives 136/255. Without opacity digits, `a` keeps its default of 1.
        color[channel] = value / (width == 1 ? 15.0f : 255.0f);
    }
    return color;
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
    if (text.starts_with('#')) return ParseDigits(text.substr(1));
    for (const auto& [name, digits] : kNamedColors) {
        if (name == text) return ParseDigits(digits);
    }
    return std::nullopt;
}

}  // namespace engine
