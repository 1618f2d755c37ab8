#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/enum_names.h"

namespace base {

enum class Integrity : uint8_t { Intact, Unreadable, WrongLength, WrongDigest };
ENUM_NAMES(Integrity, Intact, Unreadable, WrongLength, WrongDigest)

/// What a manifest says of a file. Manifests may leave either out: a length counts only when above 0, and a hash only
/// when it is an MD5 digest, in either case, quoted or not.
struct ExpectedContent {
    int64_t length = 0;
    std::string hash;
};

/// Whether the text is 32 hex digits.
[[nodiscard]] bool IsMd5Hex(std::string_view text);

[[nodiscard]] Integrity CheckBody(std::string_view body, const ExpectedContent& expected);
[[nodiscard]] Integrity CheckFile(const std::string& path, const ExpectedContent& expected);

/// For a body that was measured and hashed as it arrived.
[[nodiscard]] Integrity CheckMeasured(int64_t length, std::string_view md5Hex, const ExpectedContent& expected);

}  // namespace base
