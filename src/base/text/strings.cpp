/*
 * Trims, splits, pads, replaces and compares UTF-8 text. Whatever ignores case compares capitals,
 * with shortcuts for pure ASCII that must give the same answer as ToUpper. Blanks are recognised
 * by whole characters, while trimming and splitting at given characters work on bytes. Padding
 * counts UTF-16 units.
 */
#include "base/text/strings.h"

#include <algorithm>
#include <array>

#include "base/text/unicode.h"

namespace base {
namespace {

/// `firstLetter` begins the 26 ASCII letters that change: 'a' to make capitals, 'A' to make small letters.
constexpr char ChangeAsciiCase(char byte, char firstLetter) {
    // The two cases of an ASCII letter differ in one bit, which the XOR flips. Bytes of longer
    // characters fall outside the range and pass unchanged.
    return byte >= firstLetter && byte < firstLetter + 26 ? static_cast<char>(byte ^ ('a' ^ 'A')) : byte;
}

/// `firstLetter` begins the 26 ASCII letters that `map` changes. Most text is ASCII, which needs no tables.
std::string ChangeCase(std::string_view text, char32_t (*map)(char32_t), char firstLetter) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        if (const char byte = text[at]; (byte & 0x80) == 0) {
            out += ChangeAsciiCase(byte, firstLetter);
            ++at;
            continue;
        }
        const size_t start = at;
        const char32_t character = NextCodePoint(text, at);
        // The replacement character is not written back; the bytes that it was read from are
        // copied as they stand.
        if (character == kReplacementCharacter) {
            out += text.substr(start, at - start);
        } else {
            AppendUtf8(out, map(character));
        }
    }
    return out;
}

template <class Find>
std::vector<std::string> SplitAt(std::string_view text, size_t separatorSize, EmptyParts empty, Find find) {
    std::vector<std::string> parts;
    while (true) {
        const size_t end = find(text);
        const std::string_view part = text.substr(0, end);
        // An empty text yields one empty part under Keep and no parts otherwise. Likewise "a,"
        // gives "a" and "", or just "a".
        if (!part.empty() || empty == EmptyParts::Keep) parts.emplace_back(part);
        if (end == text.npos) return parts;
        text.remove_prefix(end + separatorSize);
    }
}

std::string Padding(std::string_view text, size_t width, char fill) {
    // The min stops the unsigned subtraction from wrapping when the text is already wider than
    // asked.
    std::string padding(width - std::min(width, Utf16Length(text)), fill);
    return padding;
}

bool IsAscii(std::string_view text) {
    return std::ranges::none_of(text, [](char c) { return c & 0x80; });
}

bool EqualsAsciiIgnoreCase(std::string_view left, std::string_view right) {
    return std::ranges::equal(left, right,
                              [](char a, char b) { return ChangeAsciiCase(a, 'a') == ChangeAsciiCase(b, 'a'); });
}

}  // namespace

std::string_view Trim(std::string_view text) { return TrimEnd(TrimStart(text)); }

std::string_view TrimStart(std::string_view text) {
    // `at` becomes the size of the first character and goes back to 0 once that is cut off.
    for (size_t at = 0; !text.empty() && IsWhiteSpace(NextCodePoint(text, at)); at = 0) text.remove_prefix(at);
    return text;
}

std::string_view TrimEnd(std::string_view text) {
    while (!text.empty()) {
        // Steps back over continuation bytes, which have the form 10xxxxxx, to where the last
        // character starts.
        size_t start = text.size() - 1;
        while (start > 0 && (text[start] & 0xC0) == 0x80) --start;
        size_t end = start;
        // The character must reach the end of the text. In a blank followed by a stray
        // continuation byte it does not, and cutting there would remove the stray byte as well.
        if (!IsWhiteSpace(NextCodePoint(text, end)) || end != text.size()) break;
        text = text.substr(0, start);
    }
    return text;
}

std::string_view Trim(std::string_view text, std::string_view characters) {
    return TrimEnd(TrimStart(text, characters), characters);
}

std::string_view TrimStart(std::string_view text, std::string_view characters) {
    // If every byte is trimmed the search gives npos, and the min makes that an empty text.
    return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

std::string_view TrimEnd(std::string_view text, std::string_view characters) {
    return text.substr(0, text.find_last_not_of(characters) + 1);
}

bool IsBlank(std::string_view text) { return TrimStart(text).empty(); }

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != text.npos; }

std::string ToUpper(std::string_view text) { return ChangeCase(text, ToUpper, 'a'); }

std::string ToLower(std::string_view text) { return ChangeCase(text, ToLower, 'A'); }

bool EqualsIgnoreCase(std::string_view left, std::string_view right) {
    if (left == right) return true;
    // Two ASCII texts need no copies, since no other letter becomes an ASCII one; a header name is compared so on every
    // request.
    if (!IsAscii(left) || !IsAscii(right)) return ToUpper(left) == ToUpper(right);
    return EqualsAsciiIgnoreCase(left, right);
}

// The order is that of the bytes of the capitals, so "_" comes after all ASCII letters, small ones
// included.
int CompareIgnoreCase(std::string_view left, std::string_view right) { return ToUpper(left).compare(ToUpper(right)); }

bool StartsWithIgnoreCase(std::string_view text, std::string_view start) {
    // The prefix is measured in UTF-16 units because the cases of a letter can differ in bytes:
    // U+2C65 takes three and its capital U+023A two, but each is one unit.
    return ToUpper(Utf16Prefix(text, Utf16Length(start))) == ToUpper(start);
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view end) {
    // As above; a mirror's folders are looked for so for every file.
    if (!IsAscii(text) || !IsAscii(end)) return ToUpper(text).ends_with(ToUpper(end));
    // The size check must come first, or the subtraction would wrap.
    return end.size() <= text.size() && EqualsAsciiIgnoreCase(text.substr(text.size() - end.size()), end);
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part) { return Contains(ToUpper(text), ToUpper(part)); }

// Texts that EqualsIgnoreCase calls equal must hash alike, so both paths hash the capitals. A
// change to one path needs the same change in the other.
size_t CaselessHash::operator()(std::string_view text) const {
    // A short ASCII name, the usual key, is put in capitals on the stack.
    constexpr size_t kOnStack = 256;
    if (text.size() > kOnStack || !IsAscii(text)) return std::hash<std::string_view>()(ToUpper(text));
    std::array<char, kOnStack> capitals;
    std::ranges::transform(text, capitals.begin(), [](char c) { return ChangeAsciiCase(c, 'a'); });
    // Only the first text.size() bytes of the array have been set.
    return std::hash<std::string_view>()(std::string_view(capitals.data(), text.size()));
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, EmptyParts empty) {
    // An empty separator would be found at 0 each time and never use up any text, so it counts as
    // absent and the text stays whole.
    return SplitAt(text, separator.size(), empty,
                   [&](std::string_view rest) { return separator.empty() ? rest.npos : rest.find(separator); });
}

std::vector<std::string> SplitAny(std::string_view text, std::string_view separators, EmptyParts empty) {
    // Each separator is a single byte, hence the size 1; characters beyond ASCII would be split
    // apart.
    return SplitAt(text, 1, empty, [&](std::string_view rest) { return rest.find_first_of(separators); });
}

// The lines are views into `text` and must not outlive it. A line end at the very end adds no
// empty line, but "a\n\nb" has one in the middle.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = std::ranges::find_if(text, [](char c) { return c == '\n' || c == '\r'; }) - text.begin();
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end);
        // In this order "\r\n" is one line end, while "\n\r" counts as two.
        if (text.starts_with('\r')) text.remove_prefix(1);
        if (text.starts_with('\n')) text.remove_prefix(1);
    }
    return lines;
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    // An empty `from` leaves the text as it is. The search goes on behind each replaced part, so
    // "aaa" with "aa" replaced by "b" gives "ba".
    for (size_t at = text.find(from); !from.empty() && at != text.npos; at = text.find(from)) {
        out.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return out.append(text);
}

std::string PadLeft(std::string_view text, size_t width, char fill) { return Padding(text, width, fill).append(text); }

std::string PadRight(std::string_view text, size_t width, char fill) {
    return std::string(text) + Padding(text, width, fill);
}

}  // namespace base
