/*
 * Converts text between UTF-8, UTF-16 and code points, checks and repairs bytes, and answers
 * questions about single characters with ICU's help. UTF-8 is read through Decode, which reports a
 * malformed sequence as a negative number. NextCodePoint turns that number into U+FFFD for the
 * conversions, while validation looks for the negative itself. UTF-8 is written through
 * AppendUtf8, which replaces what cannot be encoded, so the results are valid UTF-8 even from bad
 * input.
 */
#include "base/text/unicode.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "base/exception.h"

namespace base {
namespace {

/// Negative for a malformed sequence.
UChar32 Decode(std::string_view text, size_t& offset) {
    // U8_NEXT moves the offset past at least one byte even when the sequence is malformed, which
    // is what ends the loops built on this. The offset must be below the size on entry.
    UChar32 character = 0;
    U8_NEXT(text.data(), offset, text.size(), character);
    return character;
}

// Joins bytes in pairs: 00 41 gives U+0041 when big-endian, and 41 00 gives the same when
// little-endian. An odd byte at the end cannot form a unit and becomes U+FFFD.
std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<uint8_t>(bytes[i]);
        const auto second = static_cast<uint8_t>(bytes[i + 1]);
        units += static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    if (bytes.size() % 2 != 0) units += kReplacementCharacter;
    return ToUtf8(units);
}

}  // namespace

char32_t NextCodePoint(std::string_view text, size_t& offset) {
    const UChar32 character = Decode(text, offset);
    return character < 0 ? kReplacementCharacter : character;
}

void AppendUtf8(std::string& out, char32_t character) {
    // U8_APPEND_UNSAFE checks nothing, so surrogates and values above U+10FFFF have to be replaced
    // before it runs.
    if (character > UCHAR_MAX_VALUE || U_IS_SURROGATE(character)) character = kReplacementCharacter;
    char bytes[U8_MAX_LENGTH];
    size_t count = 0;
    U8_APPEND_UNSAFE(bytes, count, character);
    out.append(bytes, count);
}

std::u16string ToUtf16(std::string_view text) {
    // The byte count is enough room for the unchecked append below: one to three bytes give one
    // unit, four bytes give two, and a malformed sequence gives one for at least one byte.
    std::u16string units(text.size(), 0);
    size_t count = 0;
    for (size_t at = 0; at < text.size();) {
        const char32_t character = NextCodePoint(text, at);
        U16_APPEND_UNSAFE(units, count, character);
    }
    units.resize(count);
    return units;
}

std::u32string ToCodePoints(std::string_view text) {
    std::u32string characters;
    for (size_t at = 0; at < text.size();) characters += NextCodePoint(text, at);
    return characters;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        char32_t character = 0;
        // A lone surrogate comes out of U16_NEXT unchanged; AppendUtf8 then makes it U+FFFD.
        U16_NEXT(text, at, text.size(), character);
        AppendUtf8(out, character);
    }
    return out;
}

std::string ToUtf8(std::u32string_view text) {
    std::string out;
    for (const char32_t character : text) AppendUtf8(out, character);
    return out;
}

size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t at = 0; at < text.size();) units += U16_LENGTH(NextCodePoint(text, at));
    return units;
}

size_t CodePointCount(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); ++count) Decode(text, at);
    return count;
}

std::string_view Utf16Prefix(std::string_view text, size_t units) {
    for (size_t at = 0, used = 0; at < text.size();) {
        const size_t start = at;
        used += U16_LENGTH(NextCodePoint(text, at));
        // With "a" followed by U+1F600 and a limit of 2, the count goes from 1 to 3, so the cut
        // falls before the second character and the result is "a".
        if (used > units) return text.substr(0, start);
    }
    return text;
}

bool IsValidUtf8(std::string_view bytes) {
    for (size_t at = 0; at < bytes.size();) {
        if (Decode(bytes, at) < 0) return false;
    }
    return true;
}

std::string RepairUtf8(std::string_view bytes) {
    return IsValidUtf8(bytes) ? std::string(bytes) : ToUtf8(ToCodePoints(bytes));
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

std::string DecodeText(std::string_view bytes) {
    // The marks are tested on the raw bytes, before any repair, because FE and FF are malformed in
    // UTF-8 and would be replaced.
    const bool bigEndian = bytes.starts_with("\xFE\xFF");
    if (bigEndian || bytes.starts_with("\xFF\xFE")) return DecodeUtf16(bytes.substr(2), bigEndian);
    return RepairUtf8(WithoutByteOrderMark(bytes));
}

bool IsWhiteSpace(char32_t character) {
    // The same answer for ASCII without the character database, since a header's value is trimmed by it.
    if (character < 0x80) return character == ' ' || (character >= '\t' && character <= '\r');
    return u_isUWhiteSpace(static_cast<UChar32>(character));
}
bool IsLetter(char32_t character) { return u_isalpha(static_cast<UChar32>(character)); }
bool IsDigit(char32_t character) { return u_isdigit(static_cast<UChar32>(character)); }
bool IsUpper(char32_t character) { return u_isupper(static_cast<UChar32>(character)); }
bool IsLower(char32_t character) { return u_islower(static_cast<UChar32>(character)); }
// These map one character to one, so "ß", whose full upper case is "SS", stays as it is.
char32_t ToUpper(char32_t character) { return u_toupper(static_cast<UChar32>(character)); }
char32_t ToLower(char32_t character) { return u_tolower(static_cast<UChar32>(character)); }

int Collate(std::string_view left, std::string_view right) {
    UErrorCode status = U_ZERO_ERROR;
    // Opened by the first call and kept for the life of the process. If that fails the pointer
    // stays null, and later calls throw as well.
    static const UCollator* const root = ucol_open("", &status);
    if (!root) throw InvalidOperationError("The collation data is missing.");
    return ucol_strcollUTF8(root, left.data(), static_cast<int32_t>(left.size()), right.data(),
                            static_cast<int32_t>(right.size()), &status);
}

}  // namespace base
