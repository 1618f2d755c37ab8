/*
 * Reads numbers and booleans from text. Read trims blanks, takes off one sign and passes the rest
 * to the ReadSigned for integers or for real numbers; errors travel as std::errc values. TryParse
 * turns an error into an absent value and Parse into an exception. The templates are defined here,
 * so just the types listed at the end can be used elsewhere.
 */
#include "base/text/parse.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <utility>

#include "base/exception.h"
#include "base/text/strings.h"

namespace base {
namespace {

constexpr std::errc kRead{};
constexpr std::errc kMalformed = std::errc::invalid_argument;
constexpr std::errc kTooLarge = std::errc::result_out_of_range;

template <class T>
std::errc ReadWhole(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
    // Text left over outranks an overflow, so a huge number followed by a letter is malformed and
    // not too large.
    return end == text.end() ? error : kMalformed;
}

template <std::integral T>
std::errc ReadSigned(std::string_view digits, bool negative, T& value) {
    // Every integer type is read as a 64-bit magnitude and then held to its own limit. For signed
    // char that is 127, or 128 after a minus. An unsigned type has the limit 0 after a minus, so
    // "-0" is read and "-1" is too large.
    uint64_t magnitude = 0;
    if (const std::errc error = ReadWhole(digits, magnitude); error != kRead) return error;
    const uint64_t limit = negative ? 0 - static_cast<uint64_t>(std::numeric_limits<T>::min())
                                    : static_cast<uint64_t>(std::numeric_limits<T>::max());
    value = static_cast<T>(negative ? 0 - magnitude : magnitude);
    return magnitude <= limit ? kRead : kTooLarge;
}

template <std::floating_point T>
std::errc ReadSigned(std::string_view digits, bool negative, T& value) {
    const bool named = digits == "NaN" || digits == "Infinity";
    // from_chars would also take a second minus, "inf" or "nan" in any case; this check lets only
    // the two exact names through.
    if (!named && (digits.empty() || (!IsAsciiDigit(digits[0]) && digits[0] != '.'))) return kMalformed;
    std::errc error = ReadWhole(digits, value);
    // A number too small for the type is zero, not an overflow.
    if (long double wide = 0; error == kTooLarge && ReadWhole(digits, wide) == kRead && wide < 1) {
        value = 0;
        error = kRead;
    }
    if (negative) value = -value;
    return error;
}

template <class T>
std::errc Read(std::string_view text, T& value) {
    text = Trim(text, " \t\n\v\f\r");
    if constexpr (std::is_same_v<T, bool>) {
        value = EqualsIgnoreCase(text, "true");
        return value || EqualsIgnoreCase(text, "false") ? kRead : kMalformed;
    } else {
        const bool negative = text.starts_with('-');
        if (negative || text.starts_with('+')) text.remove_prefix(1);
        return ReadSigned(text, negative, value);
    }
}

}  // namespace

template <class T>
std::optional<T> TryParse(std::string_view text) {
    T value{};
    return Read(text, value) == kRead ? std::optional(value) : std::nullopt;
}

template <class T>
T Parse(std::string_view text) {
    T value{};
    const std::errc error = Read(text, value);
    if (error == kTooLarge) throw OverflowError("The number is out of range.");
    if (error != kRead) throw FormatError("The text is not a value of the expected kind.");
    return value;
}

// A new type needs a line below, or its use fails to link. long and long long are distinct types
// even where they have the same size, so both are listed.
#define PARSE_AS(T)                                       \
    template std::optional<T> TryParse(std::string_view); \
    template T Parse(std::string_view)

PARSE_AS(bool);
PARSE_AS(signed char);
PARSE_AS(unsigned char);
PARSE_AS(short);
PARSE_AS(unsigned short);
PARSE_AS(int);
PARSE_AS(unsigned);
PARSE_AS(long);
PARSE_AS(unsigned long);
PARSE_AS(long long);
PARSE_AS(unsigned long long);
PARSE_AS(float);
PARSE_AS(double);

}  // namespace base
