#include "engine/ui/text/rich_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

namespace engine::ui {
namespace {

/// Bounds the search for a tag's end, so that a text full of "<" is still read in linear time.
constexpr std::size_t kLongestTag = 64;
constexpr std::uint32_t kLargestSize = 2000;

enum Kind { kBold, kItalic, kSize, kColor, kMaterial, kKindCount };
constexpr std::array<std::string_view, kKindCount> kNames = {"b", "i", "size", "color", "material"};

constexpr std::pair<std::string_view, std::uint32_t> kColorNames[] = {
    {"aqua", 0x00FFFF},    {"black", 0x000000},    {"blue", 0x0000FF},     {"brown", 0xA52A2A},  {"cyan", 0x00FFFF},
    {"fuchsia", 0xFF00FF}, {"darkblue", 0x00008B}, {"gray", 0x808080},     {"green", 0x008000},  {"grey", 0x808080},
    {"lime", 0x00FF00},    {"magenta", 0xFF00FF},  {"maroon", 0x800000},   {"navy", 0x000080},   {"olive", 0x808000},
    {"orange", 0xFFA500},  {"purple", 0x800080},   {"red", 0xFF0000},      {"silver", 0xC0C0C0}, {"teal", 0x008080},
    {"white", 0xFFFFFF},   {"yellow", 0xFFFF00},   {"lightblue", 0xADD8E6}};

struct Tag {
    Kind kind;
    bool closes;
    std::string value;
    std::size_t length;
};

/// Lower case, without quotes; whatever is not ASCII becomes "?".
std::string Simplify(std::u32string_view text) {
    std::string simple;
    for (const char32_t c : text) {
        if (c == '"' || c == '\'') continue;
        simple += c >= 0x80 ? '?' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return simple;
}

std::optional<Tag> ReadTag(std::u32string_view text) {
    if (!text.starts_with(U'<')) return {};
    const auto end = text.substr(0, kLongestTag).find_first_of(U"<>\n", 1);
    if (end == text.npos || text[end] != '>') return {};

    const bool closes = text[1] == '/';
    const std::string body = Simplify(text.substr(0, end).substr(closes ? 2 : 1));
    const auto equals = body.find('=');
    const auto name = std::find(kNames.begin(), kNames.end(), body.substr(0, equals));
    if (name == kNames.end()) return {};

    const auto kind = static_cast<Kind>(name - kNames.begin());
    const bool hasValue = equals != body.npos;
    if (hasValue != (!closes && kind != kBold && kind != kItalic)) return {};
    return Tag{kind, closes, hasValue ? body.substr(equals + 1) : "", end + 1};
}

std::optional<std::uint32_t> ReadNumber(std::string_view digits, int radix) {
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number, radix);
    if (error != std::errc() || end != digits.data() + digits.size()) return {};
    return number;
}

std::optional<std::uint32_t> ReadSize(std::string_view value) {
    const auto size = ReadNumber(value, 10);
    if (!size || *size == 0) return {};
    return std::min(*size, kLargestSize);
}

std::optional<std::uint32_t> ReadColor(std::string_view value) {
    for (const auto& [name, rgb] : kColorNames) {
        if (name == value) return rgb << 8 | 0xFF;
    }
    if (!value.starts_with('#')) return {};

    std::string digits;
    const std::size_t repeats = value.size() <= 5 ? 2 : 1;
    for (const char digit : value.substr(1)) digits.append(repeats, digit);
    if (digits.size() == 6) digits += "ff";
    return digits.size() == 8 ? ReadNumber(digits, 16) : std::nullopt;
}

/// The open tags, as one stack of values for each kind, so that crossing tags do no harm.
class OpenTags {
public:
    void Apply(const Tag& tag) {
        auto& stack = _stacks[tag.kind];
        if (tag.closes) {
            if (!stack.empty()) stack.pop_back();
            return;
        }
        const auto value = tag.kind == kSize ? ReadSize(tag.value) : ReadColor(tag.value);
        stack.push_back(value ? value : Innermost(tag.kind));
    }

    [[nodiscard]] StyledCharacter Look(const TextFormat& format) const {
        StyledCharacter look{.style = format.fontStyle, .color = Innermost(kColor)};
        look.size = static_cast<float>(Innermost(kSize).value_or(std::max(format.fontSize, 1)));
        if (!_stacks[kBold].empty()) look.style = look.style | FontStyle::Bold;
        if (!_stacks[kItalic].empty()) look.style = look.style | FontStyle::Italic;
        return look;
    }

private:
    [[nodiscard]] std::optional<std::uint32_t> Innermost(Kind kind) const {
        return _stacks[kind].empty() ? std::nullopt : _stacks[kind].back();
    }

    std::array<std::vector<std::optional<std::uint32_t>>, kKindCount> _stacks;
};

}  // namespace

std::size_t TagLength(std::u32string_view text) {
    const auto tag = ReadTag(text);
    return tag ? tag->length : 0;
}

std::vector<StyledCharacter> ApplyMarkup(std::u32string_view text, const TextFormat& format) {
    std::vector<StyledCharacter> styled;
    styled.reserve(text.size());
    OpenTags open;
    StyledCharacter look = open.Look(format);
    while (!text.empty()) {
        const auto tag = format.richText ? ReadTag(text) : std::nullopt;
        if (tag) {
            open.Apply(*tag);
            look = open.Look(format);
        }
        const std::size_t length = tag ? tag->length : 1;
        look.isMarkup = tag.has_value();
        for (const char32_t character : text.substr(0, length)) {
            look.character = character;
            styled.push_back(look);
        }
        text.remove_prefix(length);
    }
    return styled;
}

}  // namespace engine::ui
