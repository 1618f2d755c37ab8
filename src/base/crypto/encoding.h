#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

enum class LetterCase : bool { Lower, Upper };

[[nodiscard]] std::string ToHex(std::string_view bytes, LetterCase letters = LetterCase::Lower);
/// Takes either case. Absent unless the text is nothing but pairs of hex digits.
[[nodiscard]] std::optional<std::string> TryFromHex(std::string_view text);

[[nodiscard]] std::string ToBase64(std::string_view bytes);
/// White space is skipped; padding is required. `FromBase64` throws FormatError where the other gives nothing.
[[nodiscard]] std::optional<std::string> TryFromBase64(std::string_view text);
[[nodiscard]] std::string FromBase64(std::string_view text);

}  // namespace base
