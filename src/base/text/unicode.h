#pragma once

#include <string>
#include <string_view>

// Encodings and characters. Wherever text is decoded, a malformed sequence or a lone surrogate reads as U+FFFD.

namespace base {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// The character that starts at byte `offset`, which must be inside the text and is moved past it.
char32_t NextCodePoint(std::string_view text, size_t& offset);
void AppendUtf8(std::string& out, char32_t character);

[[nodiscard]] std::u16string ToUtf16(std::string_view text);
[[nodiscard]] std::u32string ToCodePoints(std::string_view text);
[[nodiscard]] std::string ToUtf8(std::u16string_view text);
[[nodiscard]] std::string ToUtf8(std::u32string_view text);

[[nodiscard]] size_t Utf16Length(std::string_view text);
[[nodiscard]] size_t CodePointCount(std::string_view text);

/// The longest start of the text that has at most `units` UTF-16 units. It never splits a character.
[[nodiscard]] std::string_view Utf16Prefix(std::string_view text, size_t units);

[[nodiscard]] bool IsValidUtf8(std::string_view bytes);
[[nodiscard]] std::string RepairUtf8(std::string_view bytes);
[[nodiscard]] std::string_view WithoutByteOrderMark(std::string_view text);

/// The bytes of a file or a body as valid UTF-8. A byte-order mark is dropped; one of UTF-16 selects that encoding.
[[nodiscard]] std::string DecodeText(std::string_view bytes);

// These cover all of Unicode: U+3000 is white space, and "中" is a letter.
[[nodiscard]] bool IsWhiteSpace(char32_t character);
[[nodiscard]] bool IsLetter(char32_t character);
[[nodiscard]] bool IsDigit(char32_t character);
[[nodiscard]] bool IsUpper(char32_t character);
[[nodiscard]] bool IsLower(char32_t character);
[[nodiscard]] char32_t ToUpper(char32_t character);
[[nodiscard]] char32_t ToLower(char32_t character);

/// Compares in dictionary order (a, B, c), whatever the locale: negative, zero or positive.
[[nodiscard]] int Collate(std::string_view left, std::string_view right);

}  // namespace base
