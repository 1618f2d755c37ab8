/*
 * Parses, writes and searches JSON. Incoming text is decoded, measured for nesting and then
 * parsed, and a failed measure or parse reaches the caller as FormatError.
 */
#include "base/json.h"

#include "base/exception.h"
#include "base/text/unicode.h"

namespace base {
namespace {

bool IsNestedTooDeeply(std::string_view text) {
    constexpr int kMaxDepth = 128;
    int depth = 0;
    bool quoted = false;
    // Stops as soon as the depth reaches 129, so 128 nested brackets still pass.
    for (size_t i = 0; i < text.size() && depth <= kMaxDepth; ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        // Steps over the escaped character, so that the quote in `\"` does not end the string and
        // brackets after it stay uncounted.
        if (quoted && c == '\\') ++i;
        if (!quoted && (c == '[' || c == '{')) ++depth;
        if (!quoted && (c == ']' || c == '}')) --depth;
    }
    return depth > kMaxDepth;
}

}  // namespace

Json ParseJson(std::string_view text) {
    const std::string decoded = DecodeText(text);
    if (IsNestedTooDeeply(decoded)) throw FormatError("The JSON text is nested too deeply.");
    try {
        return Json::parse(decoded);
    } catch (const Json::exception& error) {
        throw FormatError(error.what());
    }
}

std::optional<Json> TryParseJson(std::string_view text) {
    try {
        return std::optional<Json>(std::in_place, ParseJson(text));
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

std::string WriteJson(const Json& json, int indent) {
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

const Json* FindMember(const Json& object, std::string_view name) {
    // On a value that is not an object `find` gives `end()`, so arrays and null need no test of
    // their own.
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

std::optional<std::string> FindText(const Json& object, std::string_view name) {
    const Json* member = FindMember(object, name);
    return member && member->is_string() ? std::optional(member->get<std::string>()) : std::nullopt;
}

}  // namespace base
