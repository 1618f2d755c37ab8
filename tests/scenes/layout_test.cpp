/*
 * Renders the download scene at several screen shapes and checks the content's size in canvas
 * units as well as the pixels on both sides of its edges. White content and red borders make a gap
 * or an overlap visible as a wrong colour. For each case the screen size and the safe area are set
 * first, then the scene is opened and given time to settle.
 */
#include "engine/media/camera.h"
#include "engine/ui/display/screen.h"
#include "framework/util/device.h"
#include "scenes/layout/open_assets_controller.h"
#include "support/engine/ui_driver.h"
#include "support/scenes/scenes_test.h"

namespace lumbra {
namespace {

using engine::Vector2;

// White content between red borders, none of them near the size it needs.
constexpr const char* kScene = R"(
- {name: Camera, Camera: }
- name: Canvas
  Canvas:
  CanvasScaler: {referenceResolution: [1920, 1080]}
  OpenAssetsController:
    {template: !asset Content, canvas: ., canvasScaler: ., downloadCamera: Camera, downloadExpansion: Borders,
     param1: 1.7777778, param2: 2.1667}
- name: Borders
  Canvas: {sortingOrder: 1}
  CanvasScaler: {referenceResolution: [1920, 1080]}
  DownloadExpansion:
    {left: L, right: R, top: T, bottom: B, leftImage: L, rightImage: R, topImage: T, bottomImage: B, rootCanvasScaler: .}
  children:
    - {name: L, RectangleTransform: {pivot: [1, 0.5], sizeDelta: [2, 100]}, Image: {color: red}}
    - {name: R, RectangleTransform: {pivot: [0, 0.5], sizeDelta: [2, 100]}, Image: {color: red}}
    - {name: T, RectangleTransform: {pivot: [0.5, 0], sizeDelta: [100, 2]}, Image: {color: red}}
    - {name: B, RectangleTransform: {pivot: [0.5, 1], sizeDelta: [100, 2]}, Image: {color: red}}
)";

using DownloadLayout = support::ScenesTest;

TEST_F(DownloadLayout, FitsTheContentAndFillsTheRestWithBorders) {
    // In the 4:3 row the width decides: 512 / 1920 scales 1080 units to 288 pixels, which leaves
    // (384 - 288) / 2 = 48 above and below.
    const struct {
        const char* name;
        Vector2 screen;
        /// Absent when the splash has not run.
        std::optional<float> inset;
        // On wide screens the height decides. At 800 by 360 a unit is 1/3 pixel, and the upper
        // bound 2.1667 allows 1080 * 2.1667 = 2340 units, or 780 pixels, which leaves 10 on either
        // side.
        Vector2 contentUnits;
        /// The content's lower left corner on the screen.
        Vector2 corner;
    } cases[] = {
        {"4:3", {512, 384}, 0, {1920, 1080}, {0, 48}},
        {"exactly the lower bound", {640, 360}, 0, {1920, 1080}, {0, 0}},
        {"beyond the upper bound", {800, 360}, 0, {2340, 1080}, {10, 0}},
        {"a notch", {800, 360}, 40, {2160, 1080}, {40, 0}},
        {"no safe area", {720, 360}, std::nullopt, {2160, 1080}, {0, 0}},
    };
    // The scene refers to this template as an asset, so it must exist before the scene is opened.
    builtin.Write("resources/Content.template.yaml", "{name: Content, Image: }");
    for (const auto& [name, screen, inset, contentUnits, corner] : cases) {
        SCOPED_TRACE(name);
        engine::ui::Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        DeviceInfo::minPosition = {inset.value_or(0), 0};
        // The inset counts on both sides: 40 on a width of 800 gives 40 to 760, so 720 pixels or
        // 2160 units. A zero maximum stands for no safe area, and the whole screen is used.
        DeviceInfo::maxPosition = inset ? Vector2{screen.x - *inset, screen.y} : Vector2{};
        Open("Download", kScene);
        Advance(0.2);

        const Vector2 content = Find<engine::ui::RectangleTransform>("Content").Size();
        EXPECT_NEAR(content.x, contentUnits.x, 0.1);
        EXPECT_NEAR(content.y, contentUnits.y, 0.1);

        constexpr engine::Pixel kContent{255, 255, 255, 255};
        constexpr engine::Pixel kBorder{255, 0, 0, 255};
        const Vector2 pixel = Vector2::All(1);
        EXPECT_EQ(support::PixelAt(corner + pixel), kContent);
        // Mirrors the point above at the opposite corner. With the notch it is (758, 358), one
        // pixel in from the content's last one.
        EXPECT_EQ(support::PixelAt(screen - corner - pixel * 2), kContent);
        // A corner at the origin means that the content fills the screen and there is no border to
        // look at.
        if (corner == Vector2{}) continue;
        EXPECT_EQ(support::PixelAt(pixel), kBorder);
        EXPECT_EQ(support::PixelAt(screen - pixel), kBorder);
        // Probes just outside the content, at (38, 100) for the notch and (100, 46) for 4:3, to
        // show that the border reaches up to it.
        EXPECT_EQ(support::PixelAt(corner.x > 0 ? Vector2{corner.x - 2, 100} : Vector2{100, corner.y - 2}), kBorder);
    }
}

}  // namespace
}  // namespace lumbra
