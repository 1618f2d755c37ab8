/*
 * Checks rich text parsing, line breaking, alignment, truncation and glyph fallback without
 * starting the engine. Text passes through ApplyMarkup, which flags tag characters instead of
 * deleting them, and LayOutText places the result. Indices such as line starts therefore count
 * into the original text, tags included. The helpers fix the typeface and the font size, so widths
 * can be counted in tens.
 */
#include "engine/ui/text/text_layout.h"

#include <random>

#include <gmock/gmock.h>

#include "engine/ui/text/typeface.h"

namespace engine::ui {
namespace {

using testing::ElementsAre;

// The folder does not exist, so the system's fonts are used. The static keeps one typeface for all
// tests and loads it on first use.
const Typeface& Installed() {
    static const auto typeface = Typeface::FromFolderOrSystem("no such folder");
    return *typeface;
}

/// Chinese and Japanese characters are exactly 10 units wide in it.
TextLayout LayOut(std::u32string_view text, float width, float height = 1000, TextFormat format = {}) {
    // This replaces any size the caller put into `format`, as the expected numbers depend on 10.
    format.fontSize = 10;
    return LayOutText(text, Installed(), format, width, height);
}

std::u32string Shown(std::u32string_view text, TextFormat format = {}) {
    std::u32string shown;
    for (const auto& styled : ApplyMarkup(text, format)) {
        if (!styled.isMarkup) shown += styled.character;
    }
    return shown;
}

TEST(RichText, HidesTagsAndShowsWhatIsNoTag) {
    // Tag names ignore case. A known tag is hidden even if it closes nothing or its value is
    // nonsense, but one with an unwanted or missing value, an unknown name or a line break inside
    // stays visible as text.
    const std::pair<std::u32string_view, std::u32string_view> cases[] = {
        {U"<b>粗</b><I>x</I><material=1>y</material>", U"粗xy"},
        {U"1 < 2 > 0", U"1 < 2 > 0"},
        {U"<<b>a<", U"<a<"},
        {U"<u>a</u><b=1><size><></>", U"<u>a</u><b=1><size><></>"},
        {U"</b>a<color=nonsense>b", U"ab"},
        {U"<color=red\n>a", U"<color=red\n>a"}};
    for (const auto& [text, shown] : cases) EXPECT_EQ(Shown(text), shown);
    EXPECT_EQ(Shown(U"<b>a</b>", {.richText = false}), U"<b>a</b>");
}

TEST(RichText, ReadsColors) {
    // Hex digits and names ignore case and quotes are allowed: DC, 9b and 20 give 220, 155 and 32.
    // Five digits or an empty value set no color.
    const std::pair<std::u32string, std::optional<Color>> cases[] = {
        {U"#DC9b20", Color::FromBytes(220, 155, 32)}, {U"\"Red\"", Color::Red()}, {U"#12345", {}}, {U"", {}}};
    for (const auto& [value, color] : cases) EXPECT_EQ(ApplyMarkup(U"<color=" + value + U">a", {}).back().color, color);
}

TEST(RichText, ClosingATagBringsBackTheOuterLook) {
    // The invalid `size=x` changes nothing but still needs its own closing tag. So the first
    // `</size>` ends 8, the second ends x, and "d" is back at 30. `</b>` may close across the
    // still open `<i>`.
    auto styled = ApplyMarkup(U"<size=30><b>a<size=x>b<size=8><i>c</b></size></size>d</size></i>e", {.fontSize = 12});
    std::erase_if(styled, [](const auto& character) { return character.isMarkup; });
    std::vector<std::pair<float, FontStyle>> looks;
    for (const auto& character : styled) looks.emplace_back(character.size, character.style);

    using enum FontStyle;
    using testing::Pair;
    EXPECT_THAT(
        looks, ElementsAre(Pair(30, Bold), Pair(30, Bold), Pair(8, BoldAndItalic), Pair(30, Italic), Pair(12, Normal)));
}

TEST(TextLayout, BreaksLines) {
    // A newline belongs to the line it ends, and one at the very end opens an empty line. Blanks
    // at a wrap stay on the upper line, so "world" starts at 12. A comma, closing bracket or "ー"
    // may not begin a line and pulls the character before it down, while an opening bracket may
    // not end one. Words move whole unless they are wider than a line, tags take no width, and
    // each line takes at least one character even at width 0.
    const struct {
        std::u32string_view text;
        float width;
        std::vector<std::size_t> starts;
    } cases[] = {{U"", 50, {0}},
                 {U"a\n\nb\n", 50, {0, 2, 3, 5}},
                 {U"hello big   world", 45, {0, 12}},
                 {U"正在下载资源文件", 30, {0, 3, 6}},
                 {U"正在下，载", 30, {0, 2}},
                 {U"正在「下载」", 30, {0, 2, 4}},
                 {U"ダウンロード", 40, {0, 3}},
                 {U"下载hello", 35, {0, 2}},
                 {U"<b>正在</b>下载", 25, {0, 9}},
                 {U"mmmm", 20, {0, 2}},
                 {U"正在", 0, {0, 1}}};
    for (const auto& [text, width, starts] : cases) {
        const auto layout = LayOut(text, width);
        std::vector<std::size_t> found;
        for (const auto& line : layout.lines) found.push_back(line.start);
        EXPECT_EQ(found, starts) << testing::PrintToString(text);
        EXPECT_EQ(layout.characters.size(), text.size());
    }
    EXPECT_EQ(LayOut(U"正在下载资源文件", 30, 100, {.wrap = false}).width, 80);
}

TEST(TextLayout, AlignsEachLineWithoutTheBlanksAtItsWrap) {
    const auto layout = LayOut(U"正在下   载", 34, 100, {.alignment = TextAlignment::BottomRight, .lineSpacing = 2});
    const float lineHeight = 10 * Installed().LineHeight();
    // Three characters take 30 of the 34, as the blanks after them are not counted, so the line
    // starts at 4. The last line has one character and starts at 34 - 10 = 24.
    EXPECT_FLOAT_EQ(layout.characters.front().x, 4);
    EXPECT_FLOAT_EQ(layout.characters.back().x, 24);
    // Spacing applies from one line to the next but not below the last: 2 + 1 line heights for two
    // lines.
    EXPECT_FLOAT_EQ(layout.height, 3 * lineHeight);
    EXPECT_FLOAT_EQ(layout.lines.back().top + lineHeight, 100);
    EXPECT_FLOAT_EQ(LayOut(U"正", 50, 100, {.alignment = TextAlignment::Center}).characters[0].x, 20);
}

TEST(TextLayout, TruncatesWholeLinesButNeverTheFirst) {
    // Two characters fit on a line and two lines into 30 units, which keeps 4. At height 1 the
    // first line stays although it is too tall.
    EXPECT_EQ(LayOut(U"正在下载资源", 20, 30).characters.size(), 4u);
    EXPECT_EQ(LayOut(U"正在下载资源", 20, 1).characters.size(), 2u);
    EXPECT_EQ(LayOut(U"正在下载资源", 20, 1, {.truncate = false}).characters.size(), 6u);
}

TEST(TextLayout, KeepsEveryCharacterOfAnyText) {
    const std::u32string_view pieces[] = {U"<",       U">",        U"/",          U"=",           U"b",  U"size",
                                          U"<color=", U"</color>", U"#",          U"99999999999", U"\n", U" ",
                                          U"中",      U"。",       U"<size=900>", U"\U0010FFFF"};
    // The fixed seed and the plain remainder produce the same 500 texts on each run, so a failure
    // can be repeated. Widths run from 0 to 49.
    std::mt19937 random(1);
    for (int round = 0; round < 500; ++round) {
        std::u32string text;
        for (int i = 0; i < 20; ++i) text += pieces[random() % std::size(pieces)];
        std::u32string kept;
        for (const auto& placed : LayOut(text, round % 50, 0, {.truncate = false}).characters) kept += placed.character;
        ASSERT_EQ(kept, text);
    }
}

TEST(Typeface, FallsBackForSymbolsAndRefusesOtherFiles) {
    for (const char32_t character : std::u32string_view(U"a汉語あ⚠✅🚀")) {
        EXPECT_TRUE(Installed().Covers(character)) << static_cast<int>(character);
        EXPECT_GT(Installed().Render(character, FontStyle::Normal, 20, 0).height, 8);
    }
    // The variation selector only changes the look of the character before it, so it must take no
    // room.
    EXPECT_EQ(Installed().Advance(U'\uFE0F', FontStyle::Bold), 0);
    EXPECT_EQ(Typeface::FromBytes("not a font"), nullptr);
    EXPECT_EQ(Typeface::FromBytes(""), nullptr);
}

}  // namespace
}  // namespace engine::ui
