#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/exception.h"
#include "base/text/strings.h"
#include "engine/net/message.h"

namespace engine::net {

/// Whether a URL's scheme may hold `c` after its first character, which is a letter.
constexpr bool IsSchemeCharacter(char c) {
    return base::IsAsciiLetter(c) || base::IsAsciiDigit(c) || c == '+' || c == '-' || c == '.';
}

/// The host of an absolute "http" or "https" URL; absent for any other text.
[[nodiscard]] std::optional<std::string> HostOf(std::string_view url);

/// Percent-encodes the blanks, control characters and non-ASCII bytes after the host. Existing escapes stay.
[[nodiscard]] std::string EscapeUrl(std::string_view url);
/// The same into `out`, whose room serves the next.
std::string& EscapeUrl(std::string_view url, std::string& out);

/// "a=1&b=2", in field order.
[[nodiscard]] std::string EncodeForm(const Fields& form);

/// Whether the URL is "file://<path>" or "jar:file://<package>!/<entry>".
[[nodiscard]] bool IsLocalUrl(std::string_view url);

/// The "file://" URL of a path. What has a scheme already, as the built-in folder inside a package does, stays as it
/// is.
[[nodiscard]] std::string UrlOfPath(std::string_view path);

struct BodyTooLargeError : base::Exception {
    using Exception::Exception;
};

/// The bytes behind a local URL, whose path is taken as it stands, without escapes. Throws IoError, or
/// BodyTooLargeError past a ceiling other than 0. Any thread.
[[nodiscard]] std::string ReadLocalUrl(std::string_view url, uint64_t maxSize = 0);

}  // namespace engine::net
