/*
 * Turns marked-up text into one styled entry per code point. ApplyMarkup walks the text from the
 * front: ReadTag decides whether a tag starts there, OpenTags records it, and the resulting look
 * is stamped on what follows until the next tag. Tags stay in the output as markup entries, so an
 * index into the result is also an index into the source text.
 */
#include "engine/ui/text/rich_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

namespace engine::ui {
namespace {

/// Bounds the search for a tag's end, so that a text full of "<" is still read in linear time.
constexpr std::size_t kLongestTag = 64;
constexpr int kLargestSize = 2000;

enum Kind { kBold, kItalic, kSize, kColor, kMaterial, kKindCount };
constexpr std::array<std::string_view, kKindCount> kNames = {"b", "i", "size", "color", "material"};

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
    // A second "<" or a line break ends the search too. In "<<b>" the first "<" is therefore shown
    // as written, and the tag is read one step later.
    const auto end = text.substr(0, kLongestTag).find_first_of(U"<>\n", 1);
    if (end == text.npos || text[end] != '>') return {};

    const bool closes = text[1] == '/';
    const std::string body = Simplify(text.substr(0, end).substr(closes ? 2 : 1));
    const auto equals = body.find('=');
    const auto name = std::find(kNames.begin(), kNames.end(), body.substr(0, equals));
    if (name == kNames.end()) return {};

    const auto kind = static_cast<Kind>(name - kNames.begin());
    const bool hasValue = equals != body.npos;
    // Opening size, color and material tags need a value, and the other forms must have none.
    // "<size>", "<b=1>" and "</size=20>" are thus no tags and stay visible.
    if (hasValue != (!closes && kind != kBold && kind != kItalic)) return {};
    return Tag{kind, closes, hasValue ? body.substr(equals + 1) : "", end + 1};
}

std::optional<int> ReadSize(std::string_view digits) {
    int size = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
    // The whole value has to be a number of at least 1: "20px", "0" and a number too big for int
    // are refused, while 5000 becomes 2000.
    if (error != std::errc() || end != digits.data() + digits.size() || size < 1) return {};
    return std::min(size, kLargestSize);
}

/// The open tags, as one stack of looks for each kind, so that crossing tags do no harm.
class OpenTags {
public:
    explicit OpenTags(const TextFormat& format)
        : _plain{.style = format.fontStyle, .size = static_cast<float>(std::max(format.fontSize, 1))} {}

    void Apply(const Tag& tag) {
        auto& stack = _stacks[tag.kind];
        if (tag.closes) {
            if (!stack.empty()) stack.pop_back();
            return;
        }
        // An opening tag is pushed even when its value makes no sense, as a copy of the look
        // around it, so that its closing tag has something to pop. In
        // "<size=20>a<size=x>b</size>c" both b and c keep size 20.
        StyledCharacter look = Innermost(tag.kind);
        // Both readings are tried whatever the kind. That does no harm, since Look takes the size
        // from the size stack and the colour from the colour stack alone.
        if (const auto size = ReadSize(tag.value)) look.size = static_cast<float>(*size);
        if (const auto color = Color::Parse(tag.value)) look.color = color;
        stack.push_back(look);
    }

    [[nodiscard]] StyledCharacter Look() const {
        StyledCharacter look{.style = _plain.style, .size = Innermost(kSize).size, .color = Innermost(kColor).color};
        if (!_stacks[kBold].empty()) look.style = look.style | FontStyle::Bold;
        if (!_stacks[kItalic].empty()) look.style = look.style | FontStyle::Italic;
        return look;
    }

private:
    [[nodiscard]] const StyledCharacter& Innermost(Kind kind) const {
        return _stacks[kind].empty() ? _plain : _stacks[kind].back();
    }

    StyledCharacter _plain;
    std::array<std::vector<StyledCharacter>, kKindCount> _stacks;
};

}  // namespace

std::size_t TagLength(std::u32string_view text) {
    const auto tag = ReadTag(text);
    return tag ? tag->length : 0;
}

std::vector<StyledCharacter> ApplyMarkup(std::u32string_view text, const TextFormat& format) {
    std::vector<StyledCharacter> styled;
    styled.reserve(text.size());
    OpenTags open(format);
    StyledCharacter look = open.Look();
    while (!text.empty()) {
        const auto tag = format.richText ? ReadTag(text) : std::nullopt;
        if (tag) {
            open.Apply(*tag);
            look = open.Look();
        }
        const std::size_t length = tag ? tag->length : 1;
        // Set on each pass, because the same look is reused from one character to the next.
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
