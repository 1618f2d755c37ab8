/*
 * Resolves backslash escapes in text, and writes and resolves the percent escapes of URLs.
 * Unescape cuts the text at each backslash, lets ReadEscape judge what follows, and gathers UTF-16
 * units that become UTF-8 only at the end. The encoders share PercentEncodeWhere and differ in the
 * test for bytes that stay plain. Both decoders pass over the text once, so what an escape yields
 * is not read as an escape again.
 */
#include "base/text/escape.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "base/exception.h"
#include "base/text/format.h"
#include "base/text/strings.h"
#include "base/text/unicode.h"

namespace base {
namespace {

/// The number that the first `count` characters spell, if all of them are hex digits.
std::optional<char16_t> ReadHex(std::string_view text, size_t count) {
    uint16_t value = 0;
    // from_chars stops at the first character that is no hex digit, so "1g" ends one short of two
    // and is refused. The callers ask for at most four digits, which fit in 16 bits.
    if (text.size() < count ||
        std::from_chars(text.data(), text.data() + count, value, 16).ptr != text.data() + count) {
        return std::nullopt;
    }
    return value;
}

struct Escape {
    /// The unit that it names; absent when it only protects the character after it.
    std::optional<char16_t> unit;
    size_t length = 0;
};

/// Reads what follows a backslash. Absent when that is malformed.
std::optional<Escape> ReadEscape(std::string_view text) {
    constexpr std::string_view kLetters = "abefnrtv";
    constexpr std::u16string_view kControls = u"\a\b\x1B\f\n\r\t\v";
    if (text.empty()) return std::nullopt;

    const char first = text[0];
    if (const size_t at = kLetters.find(first); at != kLetters.npos) return Escape{kControls[at], 1};
    if (first >= '0' && first <= '7') {
        unsigned value = 0;
        // Takes up to three octal digits and keeps the low eight bits: "777" is 511 and gives 255.
        // In "08" the number ends after the 0, and the 8 stays as text.
        const char* end = std::from_chars(text.data(), text.data() + std::min<size_t>(text.size(), 3), value, 8).ptr;
        return Escape{static_cast<char16_t>(value & 0xFF), static_cast<size_t>(end - text.data())};
    }
    if (first == 'x' || first == 'u') {
        const size_t digits = first == 'x' ? 2 : 4;
        const auto unit = ReadHex(text.substr(1), digits);
        return unit ? std::optional(Escape{unit, digits + 1}) : std::nullopt;
    }
    if (first == 'c' && text.size() > 1 && (IsAsciiLetter(text[1]) || (text[1] >= '@' && text[1] <= '_'))) {
        return Escape{static_cast<char16_t>(text[1] & 0x1F), 2};
    }
    size_t length = 0;
    const char32_t character = NextCodePoint(text, length);
    if (IsLetter(character) || IsDigit(character) || character == '_') return std::nullopt;
    return Escape{std::nullopt, length};
}

}  // namespace

std::string Unescape(std::string_view text, BadEscapes bad) {
    std::u16string units;
    for (size_t slash = text.find('\\'); slash != text.npos; slash = text.find('\\')) {
        units += ToUtf16(text.substr(0, slash));
        text.remove_prefix(slash + 1);
        const auto escape = ReadEscape(text);
        if (!escape) {
            if (bad == BadEscapes::Throw)
                throw ArgumentError(Concat("There is no escape \\", Utf16Prefix(text, 1), "."));
            // Only the backslash is used up; what follows it is copied with the next stretch of
            // text.
            units += u'\\';
            continue;
        }
        units += escape->unit ? std::u16string(1, *escape->unit) : ToUtf16(text.substr(0, escape->length));
        text.remove_prefix(escape->length);
    }
    return ToUtf8(units + ToUtf16(text));
}

namespace {

/// Appends `text` to `out`, with every byte that is not `plain` escaped.
template <typename Plain>
std::string& PercentEncodeWhere(std::string_view text, Plain plain, std::string& out) {
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    out.reserve(out.size() + text.size());
    // Where the plain bytes not yet copied begin. For "a b" the blank appends "a" and "%20", and
    // the "b" follows after the loop.
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (plain(text[i])) continue;
        // A char may be signed, and a negative value would index outside kHexDigits.
        const auto byte = static_cast<uint8_t>(text[i]);
        out.append(text.substr(run, i - run)).append({'%', kHexDigits[byte >> 4], kHexDigits[byte & 15]});
        run = i + 1;
    }
    return out.append(text.substr(run));
}

bool IsUnreserved(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || Contains("-._~", {&c, 1}); }

}  // namespace

std::string PercentEncode(std::string_view text, std::string_view keep) {
    std::string out;
    PercentEncodeWhere(text, [keep](char c) { return IsUnreserved(c) || Contains(keep, {&c, 1}); }, out);
    return out;
}

std::string PercentEncodeUrl(std::string_view url) {
    std::string out;
    PercentEncodeUrl(url, out);
    return out;
}

std::string& PercentEncodeUrl(std::string_view url, std::string& out) {
    // A table, since the network thread escapes every URL that it is given.
    static const auto plain = [] {
        std::array<bool, 256> bytes{};
        for (int byte = 0; byte < 256; ++byte) {
            const auto c = static_cast<char>(byte);
            // "%" is plain here, so escapes already in the URL are not encoded twice: "a%20b c"
            // becomes "a%20b%20c".
            bytes[byte] = IsUnreserved(c) || Contains(":/?#[]@!$&'()*+,;=%", {&c, 1});
        }
        return bytes;
    }();
    return PercentEncodeWhere(url, [](char c) { return plain[static_cast<uint8_t>(c)]; }, out);
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = text[i] == '%' ? ReadHex(text.substr(i + 1), 2) : std::nullopt;
        out += byte ? static_cast<char>(*byte) : text[i];
        // Skips the two digits only after a good escape, so "%%41" keeps its first "%" and then
        // yields "A".
        if (byte) i += 2;
    }
    return out;
}

}  // namespace base
