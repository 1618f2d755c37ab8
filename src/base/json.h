#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/json_fwd.h"

namespace base {

/// Reads a document from outside. A byte-order mark is skipped and bad UTF-8 repaired. Throws FormatError for
/// malformed text, and for nesting deep enough to overflow the stack of whoever copies or writes the value.
[[nodiscard]] Json ParseJson(std::string_view text);
[[nodiscard]] std::optional<Json> TryParseJson(std::string_view text);

/// Compact text, or with `indent` spaces a level. Bad UTF-8 becomes U+FFFD, where `Json::dump` would throw.
[[nodiscard]] std::string WriteJson(const Json& json, int indent = -1);

/// Null when `object` is not an object or lacks the member.
[[nodiscard]] const Json* FindMember(const Json& object, std::string_view name);
/// Absent also when the member is not a text.
[[nodiscard]] std::optional<std::string> FindText(const Json& object, std::string_view name);

}  // namespace base
