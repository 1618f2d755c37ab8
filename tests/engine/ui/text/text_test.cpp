/*
 * Renders Text components and compares their ink, meshes and measurements with what the typeface
 * itself yields. AddLabel puts a label on the shared canvas, and Ink cuts the smallest lit box out
 * of a screen capture. Comparing boxes makes the result independent of where the text stands.
 * White text on black makes the red channel equal to the glyph's coverage.
 */
#include "engine/ui/text/text.h"

#include <algorithm>

#include "base/files/files.h"
#include "base/text/unicode.h"
#include "engine/assets/resources.h"
#include "engine/data/data_file.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/display/screen.h"
#include "engine/ui/text/typeface.h"
#include "support/engine/engine_test.h"
#include "support/engine/ui_driver.h"

namespace engine::ui {
namespace {

class TextTest : public support::EngineTest {
protected:
    Text& AddLabel(std::string text, int size) {
        // The fractional position and odd size put the rectangle's edges between pixels, so a
        // glyph is only sharp if it is moved onto the pixel grid.
        auto& label = support::AddElement<Text>(canvas, {0.3f, 0.7f}, {401, 201});
        label.SetText(std::move(text));
        label.SetFontSize(size);
        return label;
    }

    /// The red channel of the smallest box around all that is not black, rows from the top.
    static std::vector<std::uint8_t> Ink() {
        const auto picture = Screen::Capture();
        int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
        for (int i = 0; const Pixel& pixel : picture->Pixels()) {
            const auto [y, x] = std::div(i++, picture->Width());
            if (pixel.r == 0) continue;
            // Rows are visited from the top down, so the latest lit row is the lowest. On a black
            // screen the limits stay crossed, neither loop below runs and the result is empty.
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = y;
        }
        std::vector<std::uint8_t> ink;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) ink.push_back(picture->At(x, y).r);
        }
        return ink;
    }

    Canvas& canvas = support::MakeCanvas();
};

TEST_F(TextTest, GivesAPlainQuadForADecorationThatTheFontLacks) {
    struct Decorated : Text {
        void OnPopulateMesh(Mesh& mesh) override {
            Text::OnPopulateMesh(mesh);
            // The element has no text of its own, so this quad is the only ink: nine fully white
            // pixels.
            mesh.AddQuad(GlyphQuad(0x10FFFD));
        }
    };
    support::AddElement<Decorated>(canvas);
    EXPECT_EQ(Ink(), std::vector<std::uint8_t>(9, 255));
}

TEST_F(TextTest, ShowsAGlyphPixelForPixelAtAnyWindowSize) {
    canvas.Owner().AddComponent<CanvasScaler>()->referenceResolution = {640, 360};
    AddLabel("国", 20);
    for (const int width : {480, 640, 1000}) {
        Screen::SetSize(width, width * 9 / 16);
        Step();
        // The font size follows the window: 15 at width 480, 20 at 640 and 31.25 at 1000. The
        // glyph must be rendered at that size, as scaling a finished one would blur it.
        const auto glyph = Font::TypefaceOf({}).Render(U'国', FontStyle::Normal, 20.0f * width / 640, 0);
        EXPECT_EQ(Ink(), glyph.coverage) << width;
    }
}

TEST_F(TextTest, GivesEveryCodePointAQuad) {
    auto& label = AddLabel("<color=red>汉</color> \n🚀", 20);
    label.SetAlpha(0.5f);
    Step();
    const auto& vertices = label.GetMesh().vertices;
    ASSERT_EQ(vertices.size(), 4 * base::CodePointCount(label.GetText()));
    // The first character belongs to a tag, and its quad has no area because opposite corners
    // coincide. It keeps its place so that quad n stands for code point n.
    EXPECT_EQ(vertices[0].position, vertices[2].position);

    // "<color=red>" has 11 code points, so the visible character owns quad 11. Its corners run
    // clockwise from the top left, with y pointing up.
    const Vertex* han = &vertices[4 * 11];
    EXPECT_EQ(han->color, (Pixel{255, 0, 0, 128}));
    EXPECT_LT(han[0].position.x, han[1].position.x);
    EXPECT_GT(han[1].position.y, han[2].position.y);
    EXPECT_EQ(han[3].position, (Vector3{han[0].position.x, han[2].position.y}));
    // The emoji follows the closing tag, so it is white again and carries only the label's alpha.
    EXPECT_EQ(vertices.back().color, (Pixel{255, 255, 255, 128}));
}

TEST_F(TextTest, FitsARectangleOfItsPreferredSize) {
    auto& label = AddLabel("Checking 资源文件, please wait", 23);
    const float oneLine = label.PreferredHeight();
    label.Rectangle().SetSize({label.PreferredWidth(), oneLine});
    EXPECT_EQ(label.PreferredHeight(), oneLine);
    // One unit less than the preferred width forces a wrap, which doubles the height.
    label.Rectangle().SetSize({label.PreferredWidth() - 1, oneLine});
    EXPECT_EQ(label.PreferredHeight(), 2 * oneLine);
}

TEST_F(TextTest, KeepsItsLookWhenAnotherTextOverflowsTheAtlas) {
    Screen::SetSize(480, 270);
    AddLabel("国", 20);
    Step();
    const auto before = Ink();

    std::u32string many;
    // 150 different characters at size 120 need more room than an atlas of the usual side offers.
    for (char32_t character = U'一'; many.size() < 150; ++character) many += character;
    auto& flood = AddLabel(base::ToUtf8(many), 120);
    flood.SetTruncate(false);
    // Invisible, so that the ink measured afterwards comes from the first label alone.
    flood.SetAlpha(0);
    Step();
    EXPECT_EQ(flood.GetMesh().vertices.size(), 4 * many.size());
    EXPECT_GT(flood.MainTexture()->Width(), GlyphAtlas::kUsualSide);
    EXPECT_EQ(Ink(), before);
}

TEST_F(TextTest, TakesItsFontAndLookFromData) {
    builtin.Write("resources/serif.ttf", base::ReadFile(LUMBRA_SYMBOL_FONT));
    const auto original = ReadTemplate(
        {"label.yaml", "{Text: {text: 你好, font: serif, fontSize: 30, fontStyle: Bold, alignment: Center}}",
         [](const std::string& name, const base::TypeInfo& type) { return Resources::Load(name, type); }});
    const auto label = Instantiate(original, &canvas.GetTransform())->FindComponent<Text>();

    EXPECT_EQ(label->GetText(), "你好");
    EXPECT_EQ(label->GetFontStyle(), FontStyle::Bold);
    // A different width for "m" shows that the loaded font is in use and not the default one.
    EXPECT_NE(label->GetFont()->Measure('m').advance, Font().Measure('m').advance);
    EXPECT_EQ(label->GetFont()->Measure(U'你', 30).advance, 30);
    EXPECT_THROW(static_cast<void>(Font::FromBytes("no font")), base::FormatError);
}

}  // namespace
}  // namespace engine::ui
