/*
 * Builds the meshes of UI graphics with an effect attached and compares vertices, indices, colours
 * and uvs with numbers worked out by hand, and in places the drawn pixels or clicks as well.
 * MeshOf adds the graphic, steps one frame so that the mesh is built, and hands back a reference
 * to it. A test may keep that reference while time advances and read the rebuilt mesh through it.
 * The scroller and spacing tests compare it with a second mesh that has no effect.
 */
#include <gmock/gmock.h>

#include "base/text/format.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/text/text.h"
#include "support/engine/near.h"
#include "support/ui/widget_test.h"
#include "ui/mesh/circle_image.h"
#include "ui/mesh/gradient.h"
#include "ui/mesh/graphic_scroller.h"
#include "ui/mesh/letter_spacing.h"

namespace lumbra {
namespace {

using engine::Pixel;
using engine::Vector2;
using engine::ui::Graphic;
using engine::ui::Mesh;
using support::CenterOf;
using support::Near;
using support::PixelAt;
using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

class MeshEffects : public support::WidgetTest {
protected:
    /// Of an object of 100 by 100 with these components.
    const Mesh& MeshOf(const std::string& components) {
        const auto& graphic = Add<Graphic>("{" + components + "}");
        Step();
        return graphic.GetMesh();
    }

    static base::Handle<engine::Sprite> WhiteSprite() {
        return std::make_shared<engine::Sprite>(std::make_shared<engine::Texture>(4, 4, Pixel{255, 255, 255, 255}));
    }
};

TEST_F(MeshEffects, GradientCutsARowAtEachAlphaKey) {
    // On a quad 100 high the keys at 0.25 and 0.5 cut rows at -50 + 25 = -25 and -50 + 50 = 0. The
    // keys at 0 and 2 add no row, which leaves four rows of two vertices and three quads.
    const std::string keys =
        "gradient: {colorKeys: [[red, 0], [blue, 1]], alphaKeys: [[1, 0], [1, 0.25], [0.5, 0.5], [1, 2]]}";
    const Mesh& mesh = MeshOf("Image: {}, Gradient: {" + keys + "}");
    std::vector<Vector2> positions;
    for (const auto& vertex : mesh.vertices) positions.push_back(vertex.position.XY());
    EXPECT_EQ(positions, (std::vector<Vector2>{
                             {-50, -50}, {-50, -25}, {50, -25}, {50, -50}, {-50, 0}, {50, 0}, {-50, 50}, {50, 50}}));
    EXPECT_THAT(mesh.indices, ElementsAre(0, 1, 2, 2, 3, 0, 1, 4, 5, 5, 2, 1, 4, 6, 7, 7, 5, 4));
    EXPECT_EQ(mesh.vertices[5].color, (Pixel{128, 0, 128, 128}));
    EXPECT_EQ(mesh.vertices[2].uv, (Vector2{1, 0.25f}));

    MeshOf("Image: {}, Gradient: {orientation: Horizontal, " + keys + "}");
    EXPECT_GT(PixelAt(CenterOf(canvas) + Vector2{-49, 30}).r, 245);
    // The alpha key at 2 has to count as 1 for this to hold: alpha at 0.99 is then 0.99 and blue
    // about 250, whereas a key really at 2 would leave alpha near 0.66.
    EXPECT_GT(PixelAt(CenterOf(canvas) + Vector2{49, -30}).b, 245);
}

TEST_F(MeshEffects, GradientLeavesAMeshThatItCannotCut) {
    for (const char* components :
         {"Gradient: {}", "Gradient: {gradient: {alphaKeys: [[0, 0]]}}",
          "Gradient: {enabled: false, gradient: {colorKeys: [[red, 0]]}}",
          "RectangleTransform: {sizeDelta: [0, 100]}, Gradient: {gradient: {colorKeys: [[red, 0]]}}"}) {
        const Mesh& mesh = MeshOf(std::string("Graphic: {}, ") + components);
        ASSERT_EQ(mesh.VertexCount(), 4) << components;
        EXPECT_EQ(mesh.vertices[0].color, (Pixel{255, 255, 255, 255})) << components;
    }
}

TEST_F(MeshEffects, ScrollerRestsScrollsRestsAndJumpsBack) {
    const std::string text = "Text: {text: 国国国国国国国国国国国国国国国, fontSize: 20, wrap: false}";
    const Mesh& still = MeshOf(text);
    // The text starts 10 to the right because of paddingStart, so to bring its end flush with the
    // box's right edge at 50 it must travel the overflow plus 10.
    const float travel = still.vertices.end()[-2].position.x - 50 + 10;
    const Mesh& mesh = MeshOf(text + base::Format(", GraphicScroller: {{orientation: Horizontal, pps: {0}, waiting: 1, "
                                                  "paddingStart: 10, alphaBorder: 20}}",
                                                  travel / 2));
    const auto shift = [&] { return still.vertices[0].position.x - mesh.vertices[0].position.x; };

    // The steps add up to 0.9 s (resting), 2.0 s (halfway through the scroll, which lasts from 1
    // to 3), 3.5 s (resting at the end until 4) and 4.5 s (back at the start).
    for (const auto& [seconds, travelled] : {std::pair{0.9, 0.0f}, {1.1, 0.5f}, {1.5, 1.0f}, {1.0, 0.0f}}) {
        Advance(seconds);
        EXPECT_NEAR(shift(), travelled * travel - 10, 0.1) << seconds;
    }
    // Alpha climbs over the 20 units of alphaBorder from the left edge: at x = -40 it is 255 * 10
    // / 20, about 128.
    EXPECT_NEAR(mesh.vertices[0].color.a, 255 * (mesh.vertices[0].position.x + 50) / 20, 1);
    EXPECT_EQ(mesh.vertices[8].color.a, 255);
    EXPECT_EQ(mesh.vertices.back().color.a, 0);
}

TEST_F(MeshEffects, ScrollerKeepsStillWithoutOverflowOrSpeed) {
    // The first text fits its box, and the second sets no pps; neither may shift or fade.
    for (const auto& [text, scroller] : {std::pair{"Text: {text: 国}", "{pps: 50, alphaBorder: 60}"},
                                         {"Text: {text: 国国国, fontSize: 90, truncate: false}", "{}"}}) {
        const Mesh& still = MeshOf(text);
        const Mesh& mesh = MeshOf(base::Concat(text, ", GraphicScroller: ", scroller));
        Advance(0.5);
        EXPECT_EQ(mesh.vertices[0].position, still.vertices[0].position) << text;
        EXPECT_EQ(mesh.vertices[0].color.a, 255) << text;
    }
}

TEST_F(MeshEffects, VisibleAreaAndFlipChain) {
    const Mesh& mesh = MeshOf("Graphic: {}, VisibleArea: {width: 60, height: 20}, UVFlip: {}");
    ASSERT_EQ(mesh.VertexCount(), 20);
    EXPECT_EQ(mesh.vertices[0].uv, (Vector2{1, 0}));
    // Five quads of four vertices: the visible 60 by 20 in the middle and four around it that
    // reach out to 50. The pixel at x = 28 lies inside the visible part and the one at 32 outside.
    const std::pair<int, Vector2> corners[] = {
        {0, {-30, -10}}, {6, {30, -10}}, {8, {-30, 10}}, {14, {-30, 50}}, {16, {30, -50}}};
    for (const auto& [index, position] : corners) EXPECT_EQ(mesh.vertices[index].position.XY(), position) << index;
    EXPECT_EQ(PixelAt(CenterOf(canvas) + Vector2{28, 8}).r, 255);
    EXPECT_EQ(PixelAt(CenterOf(canvas) + Vector2{32, 8}).r, 0);
}

TEST_F(MeshEffects, CircleCountsItsSegments) {
    // A filled shape has a centre and one rim vertex per segment: 30 give 31 vertices and 30
    // triangles. At half, 15 rim vertices give 14 triangles, because an open arc does not join its
    // ends. A ring has two vertices per segment and two triangles per step: 60 and 60, or 30 and
    // 28.
    const std::tuple<const char*, int, int> cases[] = {{"", 31, 30},
                                                       {"fillPercent: 0.5", 16, 14},
                                                       {"segements: 10, fillPercent: 0.7", 8, 6},
                                                       {"fill: false", 60, 60},
                                                       {"rectScale: 0", 31, 30},
                                                       {"fill: false, fillPercent: 0.5", 30, 28},
                                                       {"segements: 0", 0, 0},
                                                       {"fillPercent: 0", 0, 0},
                                                       {"segements: -4, fillPercent: -1", 0, 0}};
    for (const auto& [fields, vertices, triangles] : cases) {
        const Mesh& mesh = MeshOf(base::Concat("Image: {}, CircleImage: {", fields, "}"));
        EXPECT_EQ(mesh.VertexCount(), vertices) << fields;
        EXPECT_EQ(std::ssize(mesh.indices), 3 * triangles) << fields;
        for (const auto& vertex : mesh.vertices) EXPECT_EQ(vertex.uv, Vector2{}) << fields;
    }
}

TEST_F(MeshEffects, RingIsDrawnAndHitOnlyOnItsBand) {
    auto& ring = Add<CircleImage>(
        "{Image: {color: red}, CircleImage: {fill: false, thickness: 10, angle: 1}, Button: {transition: None}}");
    const auto image = ring.FindComponent<engine::ui::Image>();
    int clicks = 0;
    ring.FindComponent<engine::ui::Button>()->onClick += [&] { ++clicks; };
    Step();
    support::Click(ring);
    EXPECT_EQ(clicks, 1) << "without a sprite every hit counts";

    image->SetSprite(WhiteSprite());
    Step();
    // The inner radius is 50 - 10 = 40, and the first vertex lies at (40, 0): (40 + 50) / 100 =
    // 0.9.
    EXPECT_TRUE(Near(image->GetMesh().vertices[0].uv, {0.9f, 0.5f}));
    // The band runs from 40 to 50: (45, -3) is 45.1 from the centre and (-32, 32) is 45.3, while
    // (45, 45) is 63.6 and outside.
    for (const auto& [offset, onBand] :
         {std::pair{Vector2{0, 0}, false}, {{45, -3}, true}, {{-32, 32}, true}, {{45, 45}, false}}) {
        clicks = 0;
        support::ClickAt(CenterOf(ring) + offset);
        EXPECT_EQ(clicks, onBand) << offset.ToString();
        EXPECT_EQ(PixelAt(CenterOf(ring) + offset).r, onBand ? 255 : 0) << offset.ToString();
    }

    ring.thickness = 80;
    Step();
    EXPECT_EQ(ring.thickness, 50);
}

TEST_F(MeshEffects, LetterSpacingMovesEachLineAboutItsAlignment) {
    // Spacing 10 at font size 20 moves each glyph 2 further than the one before. Left alignment
    // counts from 0, Center from the middle and Right back from the end. Line breaks and the
    // characters of tags keep their vertices with a shift of 0, and each line starts anew; five
    // glyphs of 20 fill a line of 100.
    const std::pair<std::string, std::vector<float>> cases[] = {
        {"text: abc", {0, 2, 4}},
        {"text: 一二三四五, alignment: Center", {-4, -2, 0, 2, 4}},
        {R"(text: "ab\n\ncd", alignment: Right)", {-2, 0, 0, 0, -2, 0}},
        {"text: 一<b>二</b>三, alignment: Center", {-2, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
        {"text: <b>, richText: false", {0, 2, 4}},
        {"text: 一二三 mmmm", {0, 2, 4, 0, 0, 2, 4, 6}},
        {"text: 一二三四五六七", {0, 2, 4, 6, 8, 0, 2}},
        {"text: 一二三四五六七, lineSpacing: 9", {0, 2, 4, 6, 8}}};
    for (const auto& [fields, expected] : cases) {
        const std::string text = "Text: {fontSize: 20, " + fields + "}";
        // The spaced mesh has six vertices to a glyph, so the plain one is unrolled to the same
        // form before they are compared.
        const auto plain = MeshOf(text).TriangleStream();
        const auto& spaced = MeshOf(text + ", LetterSpacing: {spacing: 10, useRichText: true}").vertices;
        ASSERT_EQ(spaced.size(), plain.size()) << fields;
        std::vector<float> shifts;
        for (size_t i = 5; i < plain.size(); i += 6) shifts.push_back(spaced[i].position.x - plain[i].position.x);
        EXPECT_THAT(shifts, Pointwise(FloatNear(1e-3f), expected)) << fields;
    }
}

TEST_F(MeshEffects, LetterSpacingRebuildsOnlyForANewValueAndNeedsALabel) {
    auto& spacing = Add<LetterSpacing>("{Image: {}, LetterSpacing: {m_spacing: 3}}");
    // The step clears the dirty flag left by adding the component, or the check after
    // SetSpacing(3) would fail.
    Step();
    EXPECT_TRUE(ConsoleHas("LetterSpacing: Missing Text component"));
    spacing.SetSpacing(3);
    EXPECT_FALSE(spacing.GetGraphic()->VerticesDirty());
    spacing.SetSpacing(4);
    EXPECT_TRUE(spacing.GetGraphic()->VerticesDirty());
}

}  // namespace
}  // namespace lumbra
