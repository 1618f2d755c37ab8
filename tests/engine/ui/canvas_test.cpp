#include "engine/ui/canvas.h"

#include "engine/data/data_file.h"
#include "engine/media/camera.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/display/screen.h"
#include "engine/ui/image.h"
#include "support/engine/engine_test.h"
#include "support/engine/ui_driver.h"

namespace engine::ui {
namespace {

using namespace support;
using CanvasTest = EngineTest;

struct CountingGraphic : Graphic {
    void OnPopulateMesh(Mesh& mesh) override {
        ++builds;
        Graphic::OnPopulateMesh(mesh);
    }
    int builds = 0;
};

TEST_F(CanvasTest, RectanglesHangFromTheirAnchors) {
    RectangleTransform& parent = AddRectangle(MakeCanvas(), {}, {400, 200});
    parent.SetPivot({0, 0});
    RectangleTransform& child = AddRectangle(parent, {5, -10}, {-20, 30});
    child.SetAnchors({0.25f, 1}, {0.75f, 1});
    child.SetPivot({0, 1});
    EXPECT_EQ(child.LocalRect(), (Rect{0, -30, 180, 30}));
    EXPECT_EQ(child.LocalPosition(), (Vector3{105, 190, 0}));

    parent.SetSizeDelta({800, 100});
    EXPECT_EQ(child.Size(), (Vector2{380, 30}));
    EXPECT_EQ(child.Position(), (Vector3{640 + 205, 360 + 90, 0}));

    child.SetSizeAlong(Axis::Horizontal, 100);
    child.SetLocalPosition({0, 0, 3});
    EXPECT_EQ(child.SizeDelta(), (Vector2{-300, 30}));
    EXPECT_EQ(child.AnchoredPosition(), (Vector2{-200, -100}));
    EXPECT_EQ(child.LocalPosition().z, 3);
}

TEST_F(CanvasTest, ATemplateKeepsItsAnchoredPlacesUnderAnyParent) {
    const auto original = ReadTemplate({"panel.yaml", R"(
        name: Panel
        RectangleTransform: {pivot: [0, 0], anchorMin: [1, 1], anchorMax: [1, 1], anchoredPosition: [-200, -100]}
        children: [{name: Icon, Image: {color: red}}])"});
    const auto copy = Instantiate(original, &MakeCanvas().Rectangle());
    EXPECT_EQ(CenterOf(*copy->FindComponentBelow<Image>()), (Vector2{1280 - 150, 720 - 50}));
}

TEST_F(CanvasTest, TheScalerFitsTheRootToTheScreen) {
    Canvas& canvas = MakeCanvas();
    CanvasScaler& scaler = *canvas.Owner().AddComponent<CanvasScaler>();
    const struct {
        int width, height;
        float match;
        Vector2 size;
    } cases[] = {{2400, 1080, 1, {2400, 1080}}, {1024, 768, 0, {1920, 1440}}, {3840, 540, 0.5f, {3840, 540}}};
    for (const auto& [width, height, match, size] : cases) {
        Screen::SetSize(width, height);
        scaler.match = match;
        Step();
        EXPECT_LT(Distance(canvas.Rectangle().Size(), size), 0.01f) << width;
    }
}

TEST_F(CanvasTest, ACameraCanvasCoversTheViewportAndConvertsThroughTheCamera) {
    Camera& camera = *SceneObject::Create()->AddComponent<Camera>();
    camera.GetTransform().SetPosition({3, 4, -10});
    camera.GetTransform().SetEulerAngles({10, 30, 0});
    camera.viewport = {0.5f, -0.125f, 0.5f, 1.25f};
    Canvas& canvas = MakeCanvas();
    canvas.SetRenderMode(RenderMode::Camera);
    canvas.SetWorldCamera(&camera);
    Image& image = AddElement<Image>(canvas, {100, 50});

    for (const bool orthographic : {false, true}) {
        camera.orthographic = orthographic;
        Step();
        EXPECT_EQ(canvas.Rectangle().Size(), (Vector2{640, 720}));
        EXPECT_LT(Distance(CenterOf(image), {1060, 410}), 0.05f);
        EXPECT_LT(Distance(image.Rectangle().ScreenToLocal({1070, 400}, &camera).value(), {10, -10}), 0.05f);
        EXPECT_EQ(Raycaster::HitAt({1105, 455}).Get(), &image);
        EXPECT_FALSE(Raycaster::HitAt({1115, 455}));
    }
    image.Rectangle().SetLocalScale({0, 1, 1});
    EXPECT_FALSE(image.Rectangle().ScreenToLocal({1060, 410}, &camera));
}

TEST_F(CanvasTest, AMeshIsRebuiltOnlyWhenSomethingAboutItChanged) {
    Canvas& canvas = MakeCanvas();
    RectangleTransform& parent = AddRectangle(canvas);
    auto& graphic = AddElement<CountingGraphic>(parent);
    graphic.Rectangle().FillParent();
    const auto rebuildsAfter = [&](auto change) {
        graphic.builds = 0;
        change();
        Step(3);
        return graphic.builds;
    };
    EXPECT_EQ(rebuildsAfter([] {}), 1);
    EXPECT_EQ(rebuildsAfter([&] { parent.SetAnchoredPosition({9, 9}), graphic.SetAlpha(1); }), 0);
    EXPECT_EQ(rebuildsAfter([&] { parent.SetSizeDelta({50, 20}); }), 1);
    EXPECT_EQ(graphic.GetMesh().vertices[2].position, (Vector3{25, 10, 0}));
    EXPECT_EQ(rebuildsAfter([&] { canvas.Owner().AddComponent<CanvasScaler>(); }), 1);
    EXPECT_EQ(rebuildsAfter([&] { graphic.SetAlpha(0.5f), parent.Owner().SetActive(false); }), 0);
    EXPECT_EQ(rebuildsAfter([&] { parent.Owner().SetActive(true); }), 1);
    EXPECT_EQ(graphic.GetMesh().vertices[0].color.a, 128);
}

TEST_F(CanvasTest, EffectsRewriteTheMeshInTheOrderOfTheirComponents) {
    struct Shift : MeshEffect {
        void ModifyMesh(Mesh& mesh) override { mesh.vertices[0].position.x += IsEnabled() ? 10 : 0; }
    };
    struct Double : MeshEffect {
        void ModifyMesh(Mesh& mesh) override { mesh.vertices[0].position.x *= 2; }
    };
    Image& image = AddElement<Image>(MakeCanvas());
    Step();
    const auto shift = image.Owner().AddComponent<Shift>();
    image.Owner().AddComponent<Double>();
    Step();
    EXPECT_EQ(image.GetMesh().vertices[0].position.x, -80);
    shift->SetEnabled(false);
    Step();
    EXPECT_EQ(image.GetMesh().vertices[0].position.x, -100);
}

TEST_F(CanvasTest, WhatIsDrawnOnTopIsHitFirst) {
    Screen::SetSize(20, 20);
    const auto addLayer = [](const Component& parent, Color color) -> Image& {
        Image& image = AddElement<Image>(parent);
        image.SetColor(color);
        return image;
    };
    const auto isOnTop = [](const Image& image) {
        return PixelAt({10, 10}) == ToPixel(image.GetColor()) && Raycaster::HitAt({10, 10}).Get() == &image;
    };
    Canvas& first = MakeCanvas();
    Image& nested = addLayer(first, Color::Red());
    Canvas& inner = *nested.Owner().AddComponent<Canvas>();
    nested.Owner().AddComponent<Raycaster>();
    Image& sibling = addLayer(first, Color::Green());
    inner.SetSortingOrder(5);
    EXPECT_TRUE(isOnTop(sibling));

    Canvas& second = MakeCanvas();
    Image& other = addLayer(second, Color::Blue());
    EXPECT_TRUE(isOnTop(other));
    inner.SetOwnOrder(true);
    EXPECT_TRUE(isOnTop(nested));
    second.SetSortingOrder(6);
    EXPECT_TRUE(isOnTop(other));

    second.SetRenderMode(RenderMode::Camera);
    second.SetWorldCamera(SceneObject::Create()->AddComponent<Camera>());
    EXPECT_TRUE(isOnTop(nested)) << "overlays lie above every camera";
    inner.SetEnabled(false);
    EXPECT_TRUE(isOnTop(sibling));
    first.SetEnabled(false);
    EXPECT_TRUE(isOnTop(other));
}

TEST_F(CanvasTest, HitsPassThroughWhatDoesNotTakeThem) {
    struct LeftHalf : Component, HitFilter {
        bool AcceptsHit(Vector2 point, const Handle<Camera>&) override { return point.x < 640; }
    };
    using Change = void (*)(Canvas&, Image&);
    const Change changes[] = {
        [](Canvas&, Image& image) { image.raycastTarget = false; },
        [](Canvas&, Image& image) { image.SetEnabled(false); },
        [](Canvas&, Image& image) { image.Owner().AddComponent<LeftHalf>(); },
        [](Canvas&, Image& image) { image.Owner().AddComponent<Canvas>(); },
        [](Canvas&, Image& image) { image.GetTransform().Parent()->Owner().AddComponent<RectClip>(); },
        [](Canvas& canvas, Image&) { canvas.FindComponent<Raycaster>()->SetEnabled(false); },
        [](Canvas& canvas, Image&) { canvas.Owner().AddComponent<CanvasGroup>()->takesHits = false; }};
    Image& back = AddElement<Image>(MakeCanvas());
    for (const Change& change : changes) {
        Canvas& canvas = MakeCanvas();
        Image& front = AddElement<Image>(AddRectangle(canvas, {}, {10, 10}));
        front.SetAlpha(0);
        ASSERT_EQ(Raycaster::HitAt({660, 360}).Get(), &front);
        change(canvas, front);
        EXPECT_EQ(Raycaster::HitAt({660, 360}).Get(), &back) << &change - changes;
    }
}

}  // namespace
}  // namespace engine::ui
