/*
 * Pins the exact text that values turn into and the text they can be read back from. Format fills
 * numbered holes in a pattern, Concat and Join string values together, and ToText turns one value
 * and a style into text. TryParse and ParseEnum go the other way and give an empty optional on a
 * misfit, where Parse throws. The tests share no state, so their order does not matter.
 */
#include "base/text/format.h"

#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "base/exception.h"
#include "base/text/parse.h"

namespace base {
namespace {

// The declared order differs from the numeric one, so a table sorted by value would show. No
// enumerator equals 3, which is why Axis{3} prints as a bare number.
enum class Axis : uint8_t { Z = 4, X = 1, Y = 2 };
ENUM_NAMES(Axis, Z, X, Y)

struct Door {
    // Has no ENUM_NAMES, so Door::Open prints as its number, 7.
    enum State { Open = 7 };
    [[nodiscard]] std::string ToString() const { return "door"; }
};

TEST(Format, FillsAndAlignsItems) {
    // Doubled braces stand for one, so {{{0}}} gives a brace, the argument and a brace. An
    // argument that no hole names is no error.
    EXPECT_EQ(Format("{1}{0}{1} {{{0}}} }}", "a", 2, "unused"), "2a2 {a} }");
    // A positive width aligns right, a negative one left, and a width below the text's length cuts
    // nothing. Styling comes before padding: 1.25 becomes 1.3, then gets three spaces to fill six.
    EXPECT_EQ(Format("[{0,4}|{0,-4}|{0, 1}|{1,6:F1}]", "ab", 1.25), "[  ab|ab  |ab|   1.3]");
    // Width counts UTF-16 units: the rocket takes two, the space one and the ideographs six, so
    // nine of ten are used and one space is added. Counting bytes would add none, counting code
    // points two.
    EXPECT_EQ(Format("{0,-10}|", "🚀 极端融合方案"), "🚀 极端融合方案 |");
    EXPECT_EQ(Format("{0}", "{1}"), "{1}");
}

TEST(Format, RefusesMalformedPatterns) {
    // With one argument given, {1} points past the end. The long numbers check that an oversized
    // index or width is refused, not wrapped; -2147483648 also has no positive counterpart in an
    // int.
    for (const char* pattern : {"{", "}", "{0", "{}", "{a}", "{ 0}", "{-1}", "{1}", "{0,}", "{0,x}", "{0{0}}", "{0:Q}",
                                "{0,99999999}", "{0,-2147483648}", "{99999999999}"}) {
        EXPECT_THROW((void)Format(pattern, 1), FormatError) << pattern;
    }
}

TEST(Format, PrintsEachKindOfValue) {
    const char* none = nullptr;
    EXPECT_EQ(Concat(true, false, 'c', u'中', uint8_t{200}, Door()), "TrueFalsec中200door");
    EXPECT_EQ(Concat(none, nullptr, std::optional<int>(), std::shared_ptr<Door>()), "");
    EXPECT_EQ(Format("{0:F1} {1}", std::optional(2.0), std::make_shared<Door>()), "2.0 door");
    EXPECT_EQ(Format("{0} {1} {2}", Axis::Y, Axis{3}, Door::Open), "Y 3 7");
    EXPECT_EQ(Join({"", "a", ""}, ","), ",a,");
}

TEST(Format, StylesRealNumbers) {
    // Halves round away from zero, judged on the shortest decimal digits: 2.675 is stored slightly
    // below that value, yet gives 2.68. A negative that rounds to zero loses its sign. With an
    // empty style, 1e14 stays plain and 1e15 takes an exponent. In custom styles # drops a digit
    // that is not needed, so 1.999 rounds to 2.00 and prints as 2.
    const std::tuple<double, const char*, const char*> cases[] = {{1.125, "F2", "1.13"},
                                                                  {-2.5, "F0", "-3"},
                                                                  {2.675, "f2", "2.68"},
                                                                  {99.995, "F2", "100.00"},
                                                                  {0.5, "F0", "1"},
                                                                  {0.05, "F0", "0"},
                                                                  {-0.004, "F2", "0.00"},
                                                                  {0, "F1", "0.0"},
                                                                  {1e20, "F0", "100000000000000000000"},
                                                                  {0.75, "P1", "75.0%"},
                                                                  {0, "P0", "0%"},
                                                                  {1234567.891, "N2", "1,234,567.89"},
                                                                  {999.5, "N0", "1,000"},
                                                                  {1.5, "0.##", "1.5"},
                                                                  {1.999, "0.##", "2"},
                                                                  {0.125, "0.##", "0.13"},
                                                                  {0, "0.##", "0"},
                                                                  {0.5, "#.0#", ".5"},
                                                                  {-7, "000", "-007"},
                                                                  {12345, "#,##0 B", "12,345 B"},
                                                                  {0.256, "0.0%", "25.6%"},
                                                                  {12345, "E2", "1.23E+004"},
                                                                  {0.1 + 0.2, "", "0.30000000000000004"},
                                                                  {100, "", "100"},
                                                                  {1e14, "", "100000000000000"},
                                                                  {1e15, "", "1E+15"},
                                                                  {0.0001, "", "0.0001"},
                                                                  {-0.000015, "", "-1.5E-05"},
                                                                  {1.2345, "G3", "1.23"},
                                                                  {NAN, "F2", "NaN"},
                                                                  {-INFINITY, "", "-Infinity"}};
    for (const auto& [value, style, text] : cases) EXPECT_EQ(ToText(value, style), text) << style;
    // Floats must keep their own digits: widened to double, 0.1f would print a long tail. 1e7f
    // takes an exponent, but 16777216.f, with eight significant digits, stays plain.
    EXPECT_EQ(Format("{0} {1} {2} {3:F1}", 0.1f, 1e7f, 16777216.f, 0.35f), "0.1 1E+07 16777216 0.4");
}

TEST(Format, StylesIntegers) {
    // D pads the digits without counting the sign. Hex shows a negative in its own width, so
    // int16_t{-1} gives four digits, not eight.
    EXPECT_EQ(Format("{0:D2} {1:D3} {2:X2} {3:x} {4:F1} {4:N0}", 5, -5, 10, int16_t{-1}, 1200),
              "05 -005 0A ffff 1200.0 1,200");
    EXPECT_EQ(ToText(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    // A detour through double would round this up to a number ending in 1616.
    EXPECT_EQ(ToText(std::numeric_limits<uint64_t>::max(), "F0"), "18446744073709551615");
}

TEST(EnumNames, KeepTheirDeclaredOrder) {
    EXPECT_EQ(kEnumNames<Axis>[0].name, "Z");
    EXPECT_EQ(ParseEnum<Axis>("X"), Axis::X);
    EXPECT_EQ(ParseEnum<Axis>("x"), std::nullopt);
}

TEST(Parse, TakesOnlyAWholeIntegerThatFits) {
    // Outer white space and one leading sign are accepted. The limits of int pass and their
    // neighbours one step beyond do not.
    const std::pair<const char*, std::optional<int>> cases[] = {{" +5\t", 5},
                                                                {"-2147483648", INT32_MIN},
                                                                {"007", 7},
                                                                {"2147483648", {}},
                                                                {"-2147483649", {}},
                                                                {"12a", {}},
                                                                {"", {}},
                                                                {"-", {}},
                                                                {"+-1", {}},
                                                                {"- 1", {}},
                                                                {"1.0", {}},
                                                                {"0x10", {}},
                                                                {"2015-01-01", {}}};
    for (const auto& [text, value] : cases) EXPECT_EQ(TryParse<int>(text), value) << text;
    EXPECT_EQ(TryParse<uint64_t>("18446744073709551615"), UINT64_MAX);
    // A minus sign is refused for an unsigned type instead of wrapping to a huge number.
    EXPECT_EQ(TryParse<unsigned>("-1"), std::nullopt);
    // Parse tells a well-formed number that does not fit from text that is no number.
    EXPECT_THROW((void)Parse<int64_t>("99999999999999999999"), OverflowError);
    EXPECT_THROW((void)Parse<int>("12a"), FormatError);
}

TEST(Parse, ReadsRealsAndBooleans) {
    // Too small a number becomes 0, but 1e39, above the largest float of about 3.4e38, is refused.
    // Infinity must be spelled out.
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"-1.5e2", -150}, {"+.5", 0.5}, {"1e-60", 0}, {"-Infinity", -INFINITY}, {"1e39", {}}, {"1,5", {}},
        {"--1", {}},      {"inf", {}},  {"1e", {}}};
    for (const auto& [text, value] : cases) EXPECT_EQ(TryParse<float>(text), value) << text;
    EXPECT_EQ(TryParse<bool>(" TRUE "), true);
    EXPECT_EQ(TryParse<bool>("False"), false);
    EXPECT_EQ(TryParse<bool>("1"), std::nullopt);
}

}  // namespace
}  // namespace base
