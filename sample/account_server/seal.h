#pragma once

#include <optional>
#include <string>

namespace sample {

/// AES-256-CBC, with all three arguments in Base64. Absent when they do not fit together.
[[nodiscard]] std::optional<std::string> Unseal(const std::string& cipher, const std::string& key,
                                                const std::string& iv);

/// 32 lower-case hex digits.
[[nodiscard]] std::string Md5(const std::string& text);
[[nodiscard]] std::string NewToken();

}  // namespace sample
