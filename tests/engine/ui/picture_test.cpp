/*
 * Renders raw images, sliced sprites, mesh effects and cameras to a small screen and compares the
 * resulting pixels with values worked out by hand. The screen is 40 by 40, the default size in
 * Show, so a shown texture fills it exactly. MakeTexture paints the sources from a function of x
 * and y, and Screen::Capture or PixelAt reads the outcome back. Expected values rest on pixel
 * centres lying at half coordinates.
 */
#include <algorithm>
#include <cmath>

#include "base/files/files.h"
#include "engine/media/camera.h"
#include "engine/ui/display/painter.h"
#include "engine/ui/display/screen.h"
#include "engine/ui/image.h"
#include "support/engine/engine_test.h"
#include "support/engine/ui_driver.h"

namespace engine::ui {
namespace {

using namespace support;

constexpr Pixel kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};
constexpr Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

template <class Paint>
Handle<Texture> MakeTexture(int width, int height, Paint paint) {
    const auto texture = std::make_shared<Texture>(width, height);
    const auto pixels = texture->EditPixels();
    // Pixels are stored row by row, so the remainder is the column and the quotient the row.
    for (int i = 0; i < width * height; ++i) pixels[i] = paint(i % width, i / width);
    return texture;
}

class PictureTest : public EngineTest {
protected:
    PictureTest() { Screen::SetSize(40, 40); }

    RawImage& Show(const Handle<Texture>& texture, Vector2 size = {40, 40}) {
        RawImage& image = AddElement<RawImage>(canvas, {}, size);
        image.SetTexture(texture);
        return image;
    }

    Canvas& canvas = MakeCanvas();
};

TEST_F(PictureTest, ATextureAtItsOwnSizeIsSavedPixelForPixel) {
    const auto texture = MakeTexture(40, 40, [](int x, int y) {
        // The products wrap at 256, so neighbouring pixels differ strongly and a shift, flip or
        // blur would show up in the comparison.
        return Pixel{static_cast<uint8_t>(x * 37), static_cast<uint8_t>(y * 91), static_cast<uint8_t>(x ^ y), 255};
    });
    Show(texture, {1, 1}).SetNativeSize();
    Screen::CaptureToFile(data.Path() + "/shot.png");
    EXPECT_TRUE(
        std::ranges::equal(Texture::FromPng(base::ReadFile(data.Path() + "/shot.png"))->Pixels(), texture->Pixels()));
}

TEST_F(PictureTest, EnlargingIsSmoothAndHiddenColoursDoNotBleed) {
    Show(MakeTexture(2, 1, [](int x, int) { return x == 0 ? kRed : Pixel{0, 255, 0, 0}; }));
    const auto picture = Screen::Capture();
    EXPECT_EQ(picture->At(0, 5), kRed);
    for (int x = 10; x < 30; ++x) {
        // Each source pixel becomes 20 wide, with centres at 10 and 30. Screen pixel x has its
        // centre at x + 0.5, so the red share is (30 - x - 0.5) / 20: about 249 at x = 10 and 6 at
        // x = 29.
        EXPECT_NEAR(picture->At(x, 5).r, 255 * (29.5 - x) / 20, 1.5) << x;
        // The right source pixel is green but fully transparent, so its colour must not enter the
        // blend.
        EXPECT_EQ(picture->At(x, 5).g, 0) << x;
    }
}

TEST_F(PictureTest, ShrinkingAveragesFineDetail) {
    Show(MakeTexture(320, 320, [](int x, int) { return x % 4 == 0 ? kWhite : kBlack; }));
    // Eight source columns fall on one screen pixel and two of them are white: 255 * 2 / 8 is
    // about 64. Sampling single source pixels would give 0 or 255.
    EXPECT_NEAR(PixelAt({17, 9}).r, 64, 2);
}

TEST_F(PictureTest, TranslucentSlicesHaveNeitherGapsNorOverlaps) {
    // The half-unit offset puts the slice seams right on pixel centres at angle 0, where a pixel
    // could be drawn twice or not at all. At 80 by 80 the image covers the whole screen at any
    // angle.
    Image& image = AddElement<Image>(canvas, {0.5f, 0.5f}, {80, 80});
    image.SetSprite(
        std::make_shared<Sprite>(std::make_shared<Texture>(80, 80, kWhite), Rect{0, 0, 80, 80}, Vector4::All(30)));
    image.SetImageType(ImageType::Sliced);
    canvas.Owner().AddComponent<CanvasGroup>()->alpha = 0.5f;
    for (const float angle : {0.0f, 45.0f, 17.3f}) {
        image.Rectangle().SetLocalEulerAngles({0, 0, angle});
        // Half-transparent white on black gives 128. A gap would be darker, and a pixel drawn
        // twice would come out near 191.
        EXPECT_EQ(std::ranges::count(Screen::Capture()->Pixels(), Pixel{128, 128, 128, 255}), 40 * 40) << angle;
    }
}

TEST_F(PictureTest, SlicedBordersKeepTheirSizeUntilTheyDoNotFit) {
    // Four red columns at the left, two blue rows at the top.
    const auto texture = MakeTexture(12, 12, [](int x, int y) { return y < 2 ? kBlue : x < 4 ? kRed : kGreen; });
    Image& image = AddElement<Image>(canvas, {}, {40, 40});
    image.SetSprite(std::make_shared<Sprite>(texture, Rect{0, 0, 12, 12}, Vector4{5, 5, 5, 5}));
    image.SetImageType(ImageType::Sliced);
    const auto picture = Screen::Capture();
    // The border of 5 keeps its size, so the four red columns still end at x = 4. Stretching the
    // whole texture would carry red on to about x = 13.
    EXPECT_EQ(picture->At(3, 20), kRed);
    EXPECT_EQ(picture->At(4, 20), kGreen);
    EXPECT_EQ(picture->At(20, 1), kBlue);
    EXPECT_EQ(picture->At(20, 2), kGreen);

    image.Rectangle().SetSizeDelta({4, 40});
    Step();
    // Two borders of 5 do not fit into a width of 4, so each shrinks to 2 and the middle column
    // vanishes. Two columns by three rows leave 6 quads of 4 vertices.
    EXPECT_EQ(image.GetMesh().VertexCount(), 6 * 4);
    for (const Vertex& vertex : image.GetMesh().vertices) EXPECT_LE(std::abs(vertex.position.x), 2);
}

TEST_F(PictureTest, CornerColoursBlendAndBrokenTrianglesAreLeftOut) {
    struct Shaded : MeshEffect {
        void ModifyMesh(Mesh& mesh) override {
            mesh.vertices[1].color = mesh.vertices[2].color = kBlue;
            // Index 99 does not exist, and vertex 4 exists but is not finite. Both triangles must
            // be dropped without harming the quad.
            mesh.AddTriangle(0, 1, 99);
            mesh.vertices.push_back({{NAN, INFINITY}});
            mesh.AddTriangle(0, 1, 4);
        }
    };
    RawImage& image = Show(nullptr);
    image.SetColor(Color::Red());
    image.Owner().AddComponent<Shaded>();
    // The blend runs along y from red to blue. Row 9 has its centre at 9.5, so blue gets 9.5 / 40
    // of 255, about 61, and red the remaining 194.
    EXPECT_EQ(PixelAt({3, 9}), (Pixel{194, 0, 61, 255}));
}

TEST_F(PictureTest, ACameraDrawsBackgroundCanvasesAndNearPlaneWithinItsViewport) {
    Camera& camera = *SceneObject::Create()->AddComponent<Camera>();
    camera.viewport = {0, 0.25f, 1, 0.5f};
    camera.background = Color::Blue();
    // The rectangle is in fractions of the viewport: it fills the right half and reaches beyond it
    // above and below. The overhang must be cut off.
    camera.nearPlanePicture = {std::make_shared<Texture>(1, 1, kGreen), {0.5f, -1, 0.5f, 3}};
    canvas.SetRenderMode(RenderMode::Camera);
    canvas.SetWorldCamera(&camera);
    Show(nullptr, {20, 100});

    const auto picture = Screen::Capture();
    Texture copy(4, 2);
    camera.CopyImageTo(copy);
    // The viewport spans rows 10 to 29. The canvas image covers x from 10 to 30, but the near
    // plane picture lies over it from 20 on, so only the second sample is white.
    const Pixel columns[] = {kBlue, kWhite, kGreen, kGreen};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(picture->At(i * 10 + 5, 9), kBlack);
        EXPECT_EQ(picture->At(i * 10 + 5, 10), columns[i]);
        EXPECT_EQ(copy.At(i, 1), columns[i]);
    }
}

TEST_F(PictureTest, TheDrawListChangesOnlyWithThePicture) {
    const auto texture = MakeTexture(2, 2, [](int, int) { return kRed; });
    Show(texture);
    Step();
    const DrawList before = PaintScreen();
    Step();
    EXPECT_TRUE(PaintScreen() == before);
    // Editing a pixel in place keeps the same texture object, yet the draw list must still compare
    // as different.
    texture->EditPixels()[0] = kBlue;
    EXPECT_FALSE(PaintScreen() == before);
}

}  // namespace
}  // namespace engine::ui
