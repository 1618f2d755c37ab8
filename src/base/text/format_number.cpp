/*
 * Writes integers and real numbers in the styles that AppendText accepts. Both kinds become a
 * Decimal, which AppendDecimal sends to the fixed, scientific, general or picture form; all of
 * these round on decimal digits and end in AppendFixed. Integers without a style, or with "D" or
 * "X", are written without a Decimal. Each step takes its Decimal by value, so it may round and
 * scale it freely.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/exception.h"
#include "base/text/format.h"
#include "base/text/parse.h"
#include "base/text/strings.h"

namespace base::detail {
namespace {

/// A number as decimal digits: 0.`digits` x 10^`point`. Rounding these, and not the binary value, is what makes
/// 2.675 come out as the "2.68" that a reader expects.
struct Decimal {
    std::string digits;  // No trailing zeros; empty for zero.
    // The number of digits before the decimal point: 12.5 is "125" with 2. Zero or less means that
    // the number starts behind the point: 0.05 is "5" with -1.
    int point = 0;
    bool negative = false;

    [[nodiscard]] int Count() const { return static_cast<int>(digits.size()); }
    // Places outside the stored digits read as zero, which lets callers pad on both sides without
    // checks.
    [[nodiscard]] char Digit(int at) const { return at >= 0 && at < Count() ? digits[at] : '0'; }
    // A number that was rounded to nothing loses its sign: -0.001 in style "F2" is "0.00".
    [[nodiscard]] const char* Sign() const { return negative && !digits.empty() ? "-" : ""; }

    void Normalise() {
        // If all digits are zeros the search gives npos, and npos + 1 is 0, so everything is
        // erased.
        digits.erase(digits.find_last_not_of('0') + 1);
        if (digits.empty()) point = 0;
    }

    void Scale(int powerOfTen) {
        if (!digits.empty()) point += powerOfTen;
    }

    // Keeps the first `count` digits, rounding halves away from zero. A negative count means that
    // the number lies more than one place below the last one kept, and leaves zero.
    void RoundToDigits(int count) {
        if (count >= Count()) return;
        const bool up = Digit(count) >= '5';
        digits.resize(std::max(count, 0));
        if (!up) return Normalise();
        // A carry turns trailing nines into zeros, which are not stored. If nothing is left, the
        // carry makes a new first digit: 9.99 cut to two digits goes from "99" with point 1 to "1"
        // with point 2, which is 10.
        digits.erase(digits.find_last_not_of('9') + 1);
        if (digits.empty()) {
            digits = "0";
            ++point;
        }
        ++digits.back();
    }
};

/// A style of one letter and an optional precision, such as "F2".
struct StandardStyle {
    char letter;  // Upper case.
    bool lowerCase;
    std::optional<int> precision;
};

std::optional<StandardStyle> AsStandard(std::string_view style) {
    if (style.empty()) return StandardStyle{'G'};
    const std::string_view digits = style.substr(1);
    // Whatever is not a letter with at most two digits counts as a picture, so "F100" is one too.
    if (!IsAsciiLetter(style[0]) || digits.size() > 2 || !std::ranges::all_of(digits, IsAsciiDigit)) return {};
    const bool lowerCase = style[0] >= 'a';
    return StandardStyle{static_cast<char>(lowerCase ? style[0] - 'a' + 'A' : style[0]), lowerCase,
                         TryParse<int>(digits)};
}

// How AppendFixed lays out a number: the whole part is filled with zeros up to minWhole, and the
// decimals are rounded to maxDecimals and then filled up to minDecimals.
struct Layout {
    int minWhole = 1;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouped = false;
};

void AppendFixed(std::string& out, Decimal number, Layout layout, std::string_view prefix = {}) {
    // Must come first, since a carry can move the point, and everything below depends on it.
    number.RoundToDigits(number.point + layout.maxDecimals);
    out.append(number.Sign()).append(prefix);
    for (int left = std::max(number.point, layout.minWhole); left > 0; --left) {
        out += number.Digit(number.point - left);
        // `left` counts the whole digits still to write, this one included. With 1234567 a comma
        // follows the digits at 7 and 4, giving "1,234,567".
        if (layout.grouped && left > 1 && left % 3 == 1) out += ',';
    }
    const int decimals = std::max(number.Count() - number.point, layout.minDecimals);
    if (decimals > 0) out += '.';
    for (int i = 0; i < decimals; ++i) out += number.Digit(number.point + i);
}

void AppendScientific(std::string& out, Decimal number, int decimals, bool lowerCase, size_t exponentDigits) {
    // Rounding comes before the exponent is taken, because it can raise it: 9.996 with two
    // decimals becomes 10 and so "1.00" with exponent 1, not "10.00" with exponent 0.
    number.RoundToDigits(decimals + 1);
    const int exponent = number.digits.empty() ? 0 : number.point - 1;
    number.Scale(-exponent);
    AppendFixed(out, number, {1, decimals, decimals});
    out.append(lowerCase ? "e" : "E").append(exponent < 0 ? "-" : "+");
    out += PadLeft(std::to_string(std::abs(exponent)), exponentDigits, '0');
}

void AppendGeneral(std::string& out, Decimal number, int precision, bool lowerCase) {
    number.RoundToDigits(precision);
    // Fixed form reaches down to 0.0001, whose point is -3; 0.00001 becomes "1E-05". At the upper
    // end, 1234567 with three digits becomes "1.23E+06".
    if (number.point > precision || number.point < -3) {
        return AppendScientific(out, number, number.Count() - 1, lowerCase, 2);
    }
    // Asks for just the decimals that are left, so nothing more is rounded off. The count is
    // negative for 1200, stored as "12" with point 4, and no decimals are written.
    AppendFixed(out, number, {.maxDecimals = number.Count() - number.point});
}

/// A picture: "0" is a digit, "#" a digit unless it is a needless zero, "," groups thousands. Text around it stays.
void AppendPicture(std::string& out, Decimal number, std::string_view picture) {
    const size_t first = picture.find_first_of("0#.");
    if (first == picture.npos) return void(out += picture);
    // The picture falls into text before, the run of places, and text after. A comma can continue
    // the run but not begin it.
    const size_t end = std::min(picture.find_first_not_of("0#.,", first), picture.size());
    const std::string_view body = picture.substr(first, end - first);
    const std::string_view whole = body.substr(0, body.find('.'));
    const std::string_view decimals = body.substr(std::min(whole.size() + 1, body.size()));
    const auto places = [](std::string_view part) {
        return static_cast<int>(std::ranges::count_if(part, [](char c) { return c == '0' || c == '#'; }));
    };

    // Scales by a hundred while the sign itself stays in the text around the places: 0.256 in
    // "0.#%" gives "25.6%".
    if (Contains(picture, "%")) number.Scale(2);
    // Needed whole places run from the first "0" to the point, and needed decimals from the point
    // to the last "0". "#,##0.0#" thus asks for one whole digit, one to two decimals and groups,
    // and 1234.5 gives "1,234.5".
    const Layout layout{places(whole.substr(std::min(whole.find('0'), whole.size()))),
                        places(decimals.substr(0, decimals.rfind('0') + 1)), places(decimals), Contains(whole, ",")};
    AppendFixed(out, number, layout, picture.substr(0, first));
    out += picture.substr(end);
}

/// `plainDigits` is how many whole digits the type shows before it turns to an exponent.
void AppendDecimal(std::string& out, Decimal number, std::string_view style, int plainDigits) {
    const auto standard = AsStandard(style);
    if (!standard) return AppendPicture(out, number, style);

    const auto [letter, lowerCase, precision] = *standard;
    const int decimals = precision.value_or(2);
    switch (letter) {
        case 'F': return AppendFixed(out, number, {1, decimals, decimals});
        case 'N': return AppendFixed(out, number, {1, decimals, decimals, true});
        case 'P':
            number.Scale(2);
            AppendFixed(out, number, {1, decimals, decimals, true});
            out += '%';
            return;
        case 'E': return AppendScientific(out, number, precision.value_or(6), lowerCase, 3);
        case 'G':
        case 'R': {
            const int asked = precision.value_or(0);
            // Without a precision no digit is lost: a double that needs 17 digits shows all 17,
            // though plainDigits is 15.
            return AppendGeneral(out, number, asked > 0 ? asked : std::max(plainDigits, number.Count()), lowerCase);
        }
        // "D" and "X" arrive here only for real numbers, since AppendInteger handles them itself.
        default: throw FormatError(Concat("A number has no style \"", style, "\"."));
    }
}

template <class Real>
void AppendAnyReal(std::string& out, Real value, std::string_view style, int plainDigits) {
    if (std::isnan(value)) return void(out += "NaN");
    if (std::isinf(value)) return void(out += value < 0 ? "-Infinity" : "Infinity");

    char buffer[32];
    const std::string_view text(
        buffer, std::to_chars(buffer, std::end(buffer), std::abs(value), std::chars_format::scientific).ptr);
    const size_t e = text.find('e');
    Decimal number{std::string(text.substr(0, e)), Parse<int>(text.substr(e + 1)) + 1, value < 0};
    std::erase(number.digits, '.');
    number.Normalise();
    AppendDecimal(out, number, style, plainDigits);
}

std::string DigitsOf(uint64_t value, int radix) {
    char buffer[24];
    return {buffer, std::to_chars(buffer, std::end(buffer), value, radix).ptr};
}

}  // namespace

void AppendInteger(std::string& out, uint64_t bits, bool isSigned, size_t size, std::string_view style) {
    // `bits` is the value widened to 64 bits with its sign. Subtracting it from 0 below gives the
    // magnitude even for the smallest int64_t, where negating the signed value would overflow.
    const bool negative = isSigned && static_cast<int64_t>(bits) < 0;
    if (style.empty()) {
        // Without a style, as most integers are written: straight into the text.
        char buffer[24];
        if (negative) out += '-';
        return void(out.append(buffer, std::to_chars(buffer, std::end(buffer), negative ? 0 - bits : bits).ptr));
    }
    const std::string digits = DigitsOf(negative ? 0 - bits : bits, 10);

    const auto standard = AsStandard(style);
    if (standard && standard->letter == 'D') {
        out.append(negative ? "-" : "").append(PadLeft(digits, standard->precision.value_or(0), '0'));
    } else if (standard && standard->letter == 'X') {
        // Hex shows the two's complement in the type's own size: the mask cuts an int8_t of -1
        // from sixteen F's to "FF". `size` must be 1 to 8.
        const std::string hex = DigitsOf(bits & (~uint64_t{0} >> (64 - 8 * size)), 16);
        out += PadLeft(standard->lowerCase ? hex : ToUpper(hex), standard->precision.value_or(0), '0');
    } else {
        Decimal number{digits, static_cast<int>(digits.size()), negative};
        number.Normalise();
        // Gives 20, the length of the largest uint64_t, so an integer turns to an exponent only
        // when a precision asks for it.
        AppendDecimal(out, number, style, std::numeric_limits<uint64_t>::digits10 + 1);
    }
}

void AppendReal(std::string& out, float value, std::string_view style) { AppendAnyReal(out, value, style, 7); }

void AppendReal(std::string& out, double value, std::string_view style) { AppendAnyReal(out, value, style, 15); }

}  // namespace base::detail
