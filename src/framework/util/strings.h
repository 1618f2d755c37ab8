#pragma once

#include <string>
#include <string_view>

#include "base/text/escape.h"
#include "base/text/format.h"

/// Each call builds a text of its own, so any thread may use these.
namespace lumbra::Strings {

using base::Format;

/// The texts of the objects with nothing between them.
[[nodiscard]] std::string Join(const auto&... ss) { return base::Concat(ss...); }

/// Formats, then resolves the backslash escapes in the result.
[[nodiscard]] std::string UnescapeFormat(std::string_view format, const auto&... args) {
    return base::Unescape(Format(format, args...));
}

}  // namespace lumbra::Strings
