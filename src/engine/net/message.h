#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/enum_names.h"

namespace engine::net {

/// Names with values, in the order in which they travel: headers, or the fields of a form.
using Fields = std::vector<std::pair<std::string, std::string>>;

/// The value of the first header of that name, in any letter case.
[[nodiscard]] std::optional<std::string> FindHeader(const Fields& headers, std::string_view name);

enum class Method { Get, Head, Post, Put };

enum class WebResult {
    InProgress,
    Success,
    /// No whole answer: a bad URL, a missing file, a refused or broken connection, a time-out, an abort.
    ConnectionError,
    /// The server answered with an error status.
    ProtocolError,
    /// The body could not be decoded, or its handler refused it.
    DataProcessingError,
};
ENUM_NAMES(WebResult, InProgress, Success, ConnectionError, ProtocolError, DataProcessingError)

/// What is known of an answer before its body.
struct ResponseHead {
    /// 0 without an answer.
    int status = 0;
    Fields headers;
    /// The length of the body that follows; absent when it is not announced or will change by decoding.
    std::optional<uint64_t> length;

    /// 200 to 299, or 304.
    [[nodiscard]] bool IsSuccess() const { return (status >= 200 && status < 300) || status == 304; }
};

/// Why a body past its ceiling was refused: "The body is larger than its ceiling of 1048576 bytes".
[[nodiscard]] std::string BodyTooLargeText(uint64_t ceiling);

/// Why a body that came slower than its floor was given up: "too slow: 30 bytes in 60 s".
[[nodiscard]] std::string BodyTooSlowText(uint64_t bytes, double seconds);

/// The standard name of a status, such as "NotFound", or else its number.
[[nodiscard]] std::string StatusName(int status);

}  // namespace engine::net
