#pragma once

#include <optional>
#include <string_view>

namespace base {

/// Reads the whole text as an integer, a real number or a boolean. Blanks around it and a sign are allowed; "12a",
/// "" and a value that does not fit are refused. Real numbers may have an exponent, or be "NaN" or "Infinity".
/// Booleans are "true" and "false" in any case.
template <class T>
[[nodiscard]] std::optional<T> TryParse(std::string_view text);

/// As `TryParse`, but throws OverflowError for a number that does not fit and FormatError for anything else.
template <class T>
[[nodiscard]] T Parse(std::string_view text);

}  // namespace base
