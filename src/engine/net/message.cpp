/*
 * Looks up headers and puts statuses and refused bodies into words. The functions work on their
 * arguments alone and share no state, so they may be called in any order and from several threads
 * at once.
 */
#include "engine/net/message.h"

#include "base/text/format.h"
#include "base/text/strings.h"

namespace engine::net {

// Scans in the order of travel and returns a copy, so the result outlives `headers`. Of two
// Set-Cookie headers it gives the first only.
std::optional<std::string> FindHeader(const Fields& headers, std::string_view name) {
    for (const auto& [key, value] : headers) {
        if (base::EqualsIgnoreCase(key, name)) return value;
    }
    // Distinct from an empty string, which is what a header present without a value gives.
    return std::nullopt;
}

std::string BodyTooLargeText(uint64_t ceiling) {
    return "The body is larger than its ceiling of " + std::to_string(ceiling) + " bytes";
}

std::string BodyTooSlowText(uint64_t bytes, double seconds) {
    return base::Format("too slow: {0} bytes in {1} s", bytes, seconds);
}

std::string StatusName(int status) {
    // clang-format off
    static constexpr std::pair<int, const char*> kNames[] = {
        {100, "Continue"}, {101, "SwitchingProtocols"},
        {200, "OK"}, {201, "Created"}, {202, "Accepted"}, {203, "NonAuthoritativeInformation"}, {204, "NoContent"},
        {205, "ResetContent"}, {206, "PartialContent"},
        {300, "MultipleChoices"}, {301, "MovedPermanently"}, {302, "Found"}, {303, "SeeOther"}, {304, "NotModified"},
        {305, "UseProxy"}, {307, "TemporaryRedirect"}, {308, "PermanentRedirect"},
        {400, "BadRequest"}, {401, "Unauthorized"}, {402, "PaymentRequired"}, {403, "Forbidden"}, {404, "NotFound"},
        {405, "MethodNotAllowed"}, {406, "NotAcceptable"}, {407, "ProxyAuthenticationRequired"},
        {408, "RequestTimeout"}, {409, "Conflict"}, {410, "Gone"}, {411, "LengthRequired"}, {412, "PreconditionFailed"},
        {413, "RequestEntityTooLarge"}, {414, "RequestUriTooLong"}, {415, "UnsupportedMediaType"},
        {416, "RequestedRangeNotSatisfiable"}, {417, "ExpectationFailed"}, {426, "UpgradeRequired"},
        {429, "TooManyRequests"},
        {500, "InternalServerError"}, {501, "NotImplemented"}, {502, "BadGateway"}, {503, "ServiceUnavailable"},
        {504, "GatewayTimeout"}, {505, "HttpVersionNotSupported"}};
    // clang-format on
    for (const auto& [code, name] : kNames) {
        // The order of the rows does not matter as long as each code has a single one; with two,
        // the upper would win.
        if (code == status) return name;
    }
    // Codes outside the table come back as digits: 418 gives "418", and the 0 that stands for no
    // answer gives "0".
    return std::to_string(status);
}

}  // namespace engine::net
