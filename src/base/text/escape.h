#pragma once

#include <string>
#include <string_view>

namespace base {

enum class BadEscapes : bool { Throw, Keep };

/// Resolves the backslash escapes of regular expressions: \a \b \e \f \n \r \t \v, octal, \xHH, \uHHHH, \cX, and a
/// backslash before anything but a letter, digit or underscore. Numbers are UTF-16 units, and pairs are joined.
/// Any other escape throws ArgumentError, or stays as it is.
[[nodiscard]] std::string Unescape(std::string_view text, BadEscapes bad = BadEscapes::Throw);

/// Writes as %XX every byte but ASCII letters, digits, "-._~" and those in `keep`.
[[nodiscard]] std::string PercentEncode(std::string_view text, std::string_view keep = {});

/// Makes a whole URL fit to send: encodes blanks, non-ASCII bytes and the like, but not its delimiters or "%".
[[nodiscard]] std::string PercentEncodeUrl(std::string_view url);
/// The same, appended to `out`.
std::string& PercentEncodeUrl(std::string_view url, std::string& out);

/// A "%" without two hex digits stays as it is, and so does "+".
[[nodiscard]] std::string PercentDecode(std::string_view text);

}  // namespace base
