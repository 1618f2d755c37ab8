/*
 * Checks the text helpers where bytes, code points and UTF-16 units disagree: conversion, case,
 * trimming, splitting, escapes, patterns and JSON. The inputs mix ASCII, wide characters and
 * broken UTF-8. Converting text turns broken bytes into U+FFFD, while the case and trim functions
 * leave them as they are. The tests are independent of one another.
 */
#include <gtest/gtest.h>

#include "base/exception.h"
#include "base/json.h"
#include "base/text/escape.h"
#include "base/text/format.h"
#include "base/text/pattern.h"
#include "base/text/strings.h"
#include "base/text/unicode.h"

namespace base {
namespace {

using namespace std::literals;

TEST(Unicode, CountsAndCutsByCharacter) {
    // One, three and four bytes, but one, one and two UTF-16 units, so the length is 4 for three
    // characters.
    const std::string_view text = "a中🚀";
    EXPECT_EQ(ToUtf16(text), u"a中🚀");
    EXPECT_EQ(ToUtf8(u"a中🚀"), text);
    EXPECT_EQ(Utf16Length(text), 4);
    EXPECT_EQ(CodePointCount(text), 3);
    // Three units would end between the rocket's two surrogates, so the cut falls back to before
    // it.
    EXPECT_EQ(Utf16Prefix(text, 3), "a中");
    EXPECT_EQ(Utf16Prefix(text, 4), text);
    EXPECT_EQ(ToUtf8(u"\xD83Dx"), "\uFFFDx");
}

TEST(Unicode, DecodesWhateverAFileHolds) {
    // A byte order mark picks the encoding and is dropped. A sequence cut short gives one U+FFFD,
    // two impossible bytes give two, and so does an odd byte at the end of UTF-16 give one. The sv
    // suffix keeps the zero bytes, which would end a plain literal.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"\xEF\xBB\xBF中", "中"},     {"x\xFFy", "x\uFFFDy"},           {"x\xE4\xB8", "x\uFFFD"},
        {"\xC0\xAF", "\uFFFD\uFFFD"}, {"\xFF\xFEx\0\x2D\x4E"sv, "x中"}, {"\xFE\xFF\0x\x4E"sv, "x\uFFFD"}};
    for (const auto& [bytes, text] : cases) EXPECT_EQ(DecodeText(bytes), text);
}

TEST(Strings, MapCaseAndCompareBeyondAscii) {
    EXPECT_EQ(ToUpper("éßя\xFF"), "ÉßЯ\xFF");
    EXPECT_EQ(ToLower("ÉI"), "éi");
    EXPECT_TRUE(EqualsIgnoreCase("Ärger.PNG", "ärger.png"));
    EXPECT_EQ(CaselessHash()("Ä"), CaselessHash()("ä"));
    // An ASCII text is hashed on a path of its own, which must agree with the one for all others.
    EXPECT_EQ(CaselessHash()("\u017Fet"), CaselessHash()("SeT"));
    // Both bytes are invalid; comparing them as U+FFFD would wrongly make them equal.
    EXPECT_FALSE(EqualsIgnoreCase("\xFE", "\xFF"));
    // ASCII on one side only still meets the letters that become ASCII ones: the long s, the dotless i.
    EXPECT_TRUE(EqualsIgnoreCase("\u017Fet", "SeT"));
    EXPECT_TRUE(EqualsIgnoreCase("i", "\u0131"));
    // The pairs [ and {, and @ and `, differ by the same bit as upper and lower case letters, so
    // flipping that bit is right for letters alone.
    for (const auto& [left, right, isSame] : {std::tuple{"Content-Length", "content-LENGTH", true},
                                              {"Range", "Rang", false},
                                              {"a[", "A{", false},
                                              {"@", "`", false}}) {
        EXPECT_EQ(EqualsIgnoreCase(left, right), isSame) << left << " " << right;
    }
    EXPECT_TRUE(StartsWithIgnoreCase("Ärger", "äR"));
    EXPECT_FALSE(StartsWithIgnoreCase("Ä", "äR"));
    // The long s takes two bytes and S one, so the end of the text cannot be found by counting the
    // bytes of the suffix.
    for (const auto& [text, end, isEnd] : {std::tuple{"B/android", "/Android", true},
                                           {"B/Patches", "/patch", false},
                                           {"ch", "/patch", false},
                                           {"x/ſet", "/SET", true},
                                           {"x/ÄRGER", "/ärger", true}}) {
        EXPECT_EQ(EndsWithIgnoreCase(text, end), isEnd) << text << " " << end;
    }
    // By bytes B (0x42) would precede a (0x61); collation puts them in alphabetical order.
    EXPECT_LT(Collate("a", "B"), 0);
    EXPECT_LT(Collate("B", "c"), 0);
    EXPECT_GT(Collate("a", {}), 0);
}

TEST(Strings, TrimSplitAndReplace) {
    EXPECT_EQ(Trim("\u3000\t中 文\u00A0\n"), "中 文");
    // The stray byte is no space, so trimming stops at it and keeps the space before it.
    EXPECT_EQ(TrimEnd("a \x80"), "a \x80");
    // Tries each ASCII character alone, which shows that NUL and the other control characters are
    // not trimmed.
    std::string asciiSpaces;
    for (int code = 0; code < 0x80; ++code) {
        const char c = static_cast<char>(code);
        if (Trim({&c, 1}).empty()) asciiSpaces += c;
    }
    EXPECT_EQ(asciiSpaces, "\t\n\v\f\r ");
    EXPECT_EQ(Trim("\"'\"", "\"'"), "");
    EXPECT_EQ(Join(Split(",a,,b,", ","), "|"), "|a||b|");
    // Empty text is one empty part, not none.
    EXPECT_EQ(Split("", ",").size(), 1);
    EXPECT_EQ(Join(SplitAny("/a\\/b", "/\\", EmptyParts::Skip), "|"), "a|b");
    // A carriage return and line feed make one break, and a final break adds no empty line.
    EXPECT_EQ(Join(SplitLines("a\r\nb\rc\n\nd\n"), "|"), "a|b|c||d");
    // The search goes on after the inserted text: "aa" becomes "aab" and the last "a" stays.
    // Scanning the insertion again would never end.
    EXPECT_EQ(Replace("aaa", "aa", "aab"), "aaba");
    EXPECT_EQ(Replace("a", "", "b"), "a");
}

TEST(Unescape, ResolvesEscapesAsUtf16Units) {
    const std::pair<const char*, const char*> cases[] = {{R"(中\n\t\\n\"\.)", "中\n\t\\n\"."},
                                                         {R"(\xE9\351\1018)", "ééA8"},
                                                         {R"(\u4e2D\uD83D\uDE80)", "中🚀"},
                                                         {R"(\uD83D!)", "\uFFFD!"},
                                                         {R"(\cJ\e\，)", "\n\x1B，"}};
    for (const auto& [text, plain] : cases) EXPECT_EQ(Unescape(text), plain);
}

TEST(Unescape, RefusesOrKeepsUnknownEscapes) {
    for (const char* text : {"\\", "\\q", "\\中", "\\8", "\\_", "\\x4", "\\u12G4", "\\c1"}) {
        EXPECT_THROW((void)Unescape(text), ArgumentError) << text;
        // Keep leaves the bad escape as written and still resolves the good one before it.
        EXPECT_EQ(Unescape("\\n"s + text, BadEscapes::Keep), "\n"s + text);
    }
}

TEST(PercentEncoding, CoversValuesAndWholeUrls) {
    EXPECT_EQ(PercentEncode("a b&c=中~%"), "a%20b%26c%3D%E4%B8%AD~%25");
    // An existing %20 is kept, not turned into %2520, and the URL's own separators stay. Line
    // breaks are encoded.
    EXPECT_EQ(PercentEncodeUrl("http://h/a b/é%20?x=1&y\r\n"), "http://h/a%20b/%C3%A9%20?x=1&y%0D%0A");
    // A plus stays a plus, and malformed escapes pass through.
    EXPECT_EQ(PercentDecode("%e4%B8%AD+%zz%4"), "中+%zz%4");
}

TEST(Pattern, MatchesCharactersAndReportsByteOffsets) {
    const auto matches = Pattern(R"((\w)(\d)?=)").FindAll("🚀中= é７=");
    ASSERT_EQ(matches.size(), 2);
    // The rocket fills bytes 0 to 3, so the match covers bytes 4 to 7 and End is one past it. The
    // optional digit took no part, hence npos.
    EXPECT_EQ(matches[0].Start(), 4);
    EXPECT_EQ(matches[0].End(), 8);
    EXPECT_EQ(matches[0].groups[2].offset, std::string::npos);
    EXPECT_EQ(matches[1][2], "７");
    // $1 is the group and $$ one dollar sign; $7 names no group and is kept, so the tail reads
    // $$7.
    EXPECT_EQ(Pattern("<(.)>").Replace("a<中>b<c>", "$1$$$7"), "a中$$7bc$$7");
}

TEST(Pattern, HeedsItsOptionsAndRefusesMalformedExpressions) {
    EXPECT_FALSE(Pattern("é.b").IsMatch("é\nb"));
    EXPECT_TRUE(Pattern("é.b", {.ignoreCase = true, .dotMatchesLineEnds = true}).IsMatch("É\nB"));
    EXPECT_TRUE(Pattern("").IsMatch({}));
    EXPECT_THROW(Pattern("(a"), ArgumentError);
}

TEST(Json, KeepsOrderAndSurvivesHostileText) {
    EXPECT_EQ(WriteJson(ParseJson("\xEF\xBB\xBF{\"z\":1,\"a\":\"中\xFF\"}")), "{\"z\":1,\"a\":\"中\uFFFD\"}");
    EXPECT_EQ(WriteJson("\xFF"), "\"\uFFFD\"");
    EXPECT_EQ(FindMember(ParseJson("[1]"), "a"), nullptr);
    EXPECT_THROW((void)ParseJson("{\"a\":1} x"), FormatError);
    // Nesting this deep is refused, so hostile input cannot exhaust the stack.
    EXPECT_FALSE(TryParseJson(std::string(100'000, '[') + std::string(100'000, ']')));
    // Brackets inside a string are not nesting. The escaped quote must not end the string, or they
    // would be counted.
    EXPECT_TRUE(TryParseJson("\"\\\"" + std::string(1000, '[') + "\""));
}

}  // namespace
}  // namespace base
