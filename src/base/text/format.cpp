/*
 * Fills in format patterns. FormatList copies the text between items, turns doubled braces into
 * single ones, and hands the inside of each item to AppendItem, which splits it into index, width
 * and style and lets the argument write itself. A malformed pattern ends in a FormatError from
 * either of them.
 */
#include "base/text/format.h"

#include <algorithm>

#include "base/exception.h"
#include "base/text/parse.h"
#include "base/text/strings.h"
#include "base/text/unicode.h"

namespace base {
namespace {

[[noreturn]] void RefusePattern() { throw FormatError("The format pattern is malformed."); }

/// Appends the item whose text between the braces is `item`.
void AppendItem(std::string& out, std::string_view item, std::span<const FormatArgument> arguments) {
    constexpr int kMaxWidth = 999'999;
    const size_t colon = item.find(':');
    const std::string_view style = colon == item.npos ? "" : item.substr(colon + 1);
    const std::string_view head = item.substr(0, colon);
    // The comma is looked for only before the colon, since a style may hold commas of its own, as
    // in "{0:#,##0}".
    const size_t comma = head.find(',');
    const auto index = TryParse<unsigned>(head.substr(0, comma));
    const auto width = comma == head.npos ? 0 : TryParse<int>(head.substr(comma + 1));
    // TryParse would accept " 0" or "+0", so the first character must be a digit; an empty head
    // has already failed as an index. The bounds on the width also keep its negation below from
    // overflowing.
    if (!index || !IsAsciiDigit(head[0]) || !width || *width > kMaxWidth || *width < -kMaxWidth) RefusePattern();
    if (*index >= arguments.size()) {
        throw FormatError(Concat("The format pattern asks for argument ", *index, ", which was not given."));
    }

    if (*width == 0) return arguments[*index].AppendTo(out, style);
    std::string text;
    arguments[*index].AppendTo(text, style);
    out += *width > 0 ? PadLeft(text, *width) : PadRight(text, -*width);
}

}  // namespace

void detail::AppendCharacter(std::string& out, char32_t character) { AppendUtf8(out, character); }

std::string FormatList(std::string_view pattern, std::span<const FormatArgument> arguments) {
    std::string out;
    out.reserve(pattern.size() + 8 * arguments.size());
    while (true) {
        const size_t brace =
            std::ranges::find_if(pattern, [](char c) { return c == '{' || c == '}'; }) - pattern.begin();
        out += pattern.substr(0, brace);
        pattern.remove_prefix(brace);
        if (pattern.empty()) return out;

        if (pattern.size() > 1 && pattern[1] == pattern[0]) {
            out += pattern[0];
            pattern.remove_prefix(2);
            continue;
        }
        // An item ends at the next brace of either kind, so a style cannot contain one. "{{{0}}}"
        // gives a brace, the item "0" and a brace.
        const size_t end = pattern.find_first_of("{}", 1);
        if (pattern[0] == '}' || end == pattern.npos || pattern[end] == '{') RefusePattern();
        AppendItem(out, pattern.substr(1, end - 1), arguments);
        pattern.remove_prefix(end + 1);
    }
}

}  // namespace base
