/*
 * Writes DateTime values as text and reads them back. ToString and TryParseExact share one path:
 * Expand replaces a short name by its full pattern, then TakeToken cuts the pattern into field
 * runs and literals, which are written or matched from left to right. TryParse instead uses a
 * fixed regular expression with optional time, fraction and zone. Both readers leave the range
 * checks to DateTime and turn its OutOfRangeError into an absent result.
 */
#include <algorithm>

#include "base/exception.h"
#include "base/text/format.h"
#include "base/text/parse.h"
#include "base/text/pattern.h"
#include "base/text/strings.h"
#include "base/time/date_time.h"

namespace base {
namespace {

// One tick is 100 ns, so seven decimal digits of a second are exactly a number of ticks.
constexpr size_t kFractionDigits = 7;

// A short name counts only as the whole pattern: "d" alone is a date, while the "d" in "d/M" is a
// day without a leading zero.
std::string_view Expand(std::string_view pattern) {
    if (pattern.empty() || pattern == "G") return "MM/dd/yyyy HH:mm:ss";
    if (pattern == "d") return "MM/dd/yyyy";
    if (pattern == "t") return "HH:mm";
    if (pattern == "T") return "HH:mm:ss";
    if (pattern == "s") return "yyyy-MM-ddTHH:mm:ss";
    if (pattern == "o" || pattern == "O") return "yyyy-MM-ddTHH:mm:ss.fffffff";
    return pattern;
}

/// A run of one field's letter, or literal text.
struct Token {
    char field;  // 0 for literal text.
    std::string_view text;
};

// Cuts the next token off the front, so "yyyy-MM" gives "yyyy", "-" and "MM" in turn. The pattern
// must not be empty. At least one character is consumed, so the callers' loops end. A quote that
// is not closed runs to the end of the pattern.
Token TakeToken(std::string_view& pattern) {
    const auto take = [&](size_t count) {
        const std::string_view taken = pattern.substr(0, count);
        pattern.remove_prefix(taken.size());
        return taken;
    };
    const char first = pattern[0];
    if (std::string_view("yMdHhmsft").find(first) != pattern.npos)
        return {first, take(pattern.find_first_not_of(first))};
    if (first == '\'' || first == '"') {
        take(1);
        const std::string_view quoted = take(pattern.find(first));
        take(1);
        return {0, quoted};
    }
    if (first == '\\') take(1);
    return {0, take(1)};
}

std::string TextOf(const DateTime& time, Token token) {
    const size_t width = token.text.size();
    const auto padded = [](int64_t value, size_t digits) { return PadLeft(ToText(value), digits, '0'); };
    switch (token.field) {
        case 'y': return padded(width <= 2 ? time.Year() % 100 : time.Year(), width);
        case 'M': return padded(time.Month(), width);
        case 'd': return padded(time.Day(), width);
        case 'H': return padded(time.Hour(), width);
        // Hour 0 gives 11 % 12 + 1 = 12, and hour 13 gives 24 % 12 + 1 = 1.
        case 'h': return padded((time.Hour() + 11) % 12 + 1, width);
        case 'm': return padded(time.Minute(), width);
        case 's': return padded(time.Second(), width);
        // Padding comes before the cut: 0.05 s is 500000 ticks, padded to "0500000", and "fff"
        // takes "050". Further digits are cut off, not rounded.
        case 'f': return padded(time.Ticks() % Duration::period::den, kFractionDigits).substr(0, width);
        case 't': return std::string(time.Hour() < 12 ? "AM" : "PM").substr(0, width);
        default: return std::string(token.text);
    }
}

// Zeros on the right give the digits their decimal weight: "25" becomes 2500000 ticks, a quarter
// of a second. No digits give zero, and those after the seventh are dropped.
Duration FractionOf(std::string_view digits) {
    return Duration(Parse<int>(PadRight(digits.substr(0, kFractionDigits), kFractionDigits, '0')));
}

}  // namespace

std::string DateTime::ToString(std::string_view pattern) const {
    std::string text;
    for (pattern = Expand(pattern); !pattern.empty();) text += TextOf(*this, TakeToken(pattern));
    return text;
}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view pattern) {
    constexpr std::string_view kFields = "yMdHms";
    // In the order of kFields, with defaults for fields the pattern lacks: "HH:mm" alone gives a
    // time on 0001-01-01.
    int values[] = {1, 1, 1, 0, 0, 0};
    Duration fraction{};
    for (pattern = Expand(pattern); !pattern.empty();) {
        const Token token = TakeToken(pattern);
        const std::string_view part = text.substr(0, token.text.size());
        text.remove_prefix(part.size());
        if (token.field == 0 && part == token.text) continue;
        // A field takes exactly as many digits as it has letters. A literal that did not match
        // also ends in failure, here or in the last branch below, as do "h" and "t".
        if (part.size() != token.text.size() || !std::ranges::all_of(part, IsAsciiDigit)) return std::nullopt;
        if (token.field == 'f') {
            fraction = FractionOf(part);
        } else if (const size_t field = kFields.find(token.field); field != kFields.npos) {
            // Digits that do not yield an int become -1, which the constructor rejects for each of
            // these fields.
            values[field] = base::TryParse<int>(part).value_or(-1);
        } else {
            return std::nullopt;
        }
    }
    if (!text.empty()) return std::nullopt;
    try {
        return DateTime(values[0], values[1], values[2], values[3], values[4], values[5]) + fraction;
    } catch (const OutOfRangeError&) {
        return std::nullopt;
    }
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    // Groups 1 to 3 are the date, 4 to 6 the time, 7 the fraction, 8 to 10 the zone's sign, hours
    // and minutes. The zone sits inside the optional time, so a bare date cannot carry one.
    static const Pattern form(R"(^([0-9]{4})[-/]([0-9]{1,2})[-/]([0-9]{1,2}))"
                              R"((?:[T ]([0-9]{1,2}):([0-9]{2})(?::([0-9]{2})(?:\.([0-9]+))?)?)"
                              R"( ?(?:Z|([+-])([0-9]{2}):?([0-9]{2}))?)?$)");
    const auto match = form.Find(Trim(text));
    if (!match) return std::nullopt;
    const auto number = [&](size_t group) { return base::TryParse<int>((*match)[group]).value_or(0); };
    // Subtracting the zone gives UTC: for "+08:00" this is 480 minutes, so 08:00 becomes 00:00.
    // With "Z" or no zone it is zero.
    const std::chrono::minutes zone((60 * number(9) + number(10)) * ((*match)[8] == "-" ? -1 : 1));
    try {
        return DateTime(number(1), number(2), number(3), number(4), number(5), number(6)) + FractionOf((*match)[7]) -
               zone;
    } catch (const OutOfRangeError&) {
        return std::nullopt;
    }
}

}  // namespace base
