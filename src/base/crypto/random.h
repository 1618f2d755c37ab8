#pragma once

#include <string>

namespace base {

/// Bytes fit for keys.
[[nodiscard]] std::string RandomBytes(size_t count);

/// A random UUID: lower-case hex digits in groups of 8-4-4-4-12.
[[nodiscard]] std::string NewUuid();

}  // namespace base
