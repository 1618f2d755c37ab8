/*
 * Fits root canvases to the screen or to a camera's viewport, and finds the topmost graphic under
 * a point. Enabled canvases share one list, which an update walks to fit the roots before layouts
 * are rebuilt, and meshes come last because they depend on the sizes settled by then. Nested
 * canvases are in the list too, but take their mode, camera and scale from the root.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/media/camera.h"
#include "engine/ui/display/screen.h"
#include "engine/ui/layout.h"
#include "engine/ui/stacking.h"

namespace engine::ui {
namespace {

std::vector<Handle<Canvas>> enabledCanvases;

/// How far in front of its camera a canvas stands.
constexpr float kPlaneDistance = 100;

// One enabled filter that refuses is enough to reject the hit; a disabled one has no say.
bool PassesFilters(const Graphic& graphic, Vector2 screenPoint, const Handle<Camera>& camera) {
    return std::ranges::all_of(graphic.Owner().FindComponentsAbove<Component>(), [&](const auto& component) {
        auto* filter = dynamic_cast<HitFilter*>(component.Get());
        return !filter || !component->IsEnabled() || filter->AcceptsHit(screenPoint, camera);
    });
}

// The flag and the clip are tested first, before the component lookup, the camera conversion and
// the walk up the tree.
bool TakesHit(const Placed& placed, Vector2 screenPoint) {
    if (!placed.graphic->raycastTarget || !placed.clip.Contains(screenPoint)) return false;
    const auto raycaster = placed.canvas->FindComponent<Raycaster>();
    if (!raycaster || !raycaster->IsEnabled()) return false;
    const Handle<Camera> camera = placed.canvas->ViewCamera();
    return placed.graphic->Rectangle().ContainsScreenPoint(screenPoint, camera) &&
           PassesFilters(*placed.graphic, screenPoint, camera);
}

}  // namespace

void Canvas::SetRenderMode(RenderMode mode) {
    _renderMode = mode;
    FitToScreen();
}

void Canvas::SetWorldCamera(Handle<Camera> camera) {
    _camera = std::move(camera);
    FitToScreen();
}

Handle<Camera> Canvas::ViewCamera() const {
    const Canvas& root = Root();
    return root._renderMode == RenderMode::Camera ? root._camera : nullptr;
}

// Searching from the parent keeps a canvas from finding itself. The recursion ends at the canvas
// that has no other above it.
const Canvas& Canvas::Root() const {
    const Handle<Transform> parent = GetTransform().Parent();
    const Handle<Canvas> outer = parent ? parent->Owner().FindComponentAbove<Canvas>() : nullptr;
    return outer ? outer->Root() : *this;
}

Rect Canvas::PixelRect() const {
    const Handle<Camera> camera = ViewCamera();
    return camera ? camera->PixelRect() : Rect::FromCorners({}, Screen::Size());
}

std::vector<Handle<Canvas>> Canvas::Roots() {
    std::vector<Handle<Canvas>> roots = enabledCanvases;
    std::erase_if(roots, [](const auto& canvas) { return !canvas->IsRoot(); });
    return roots;
}

void Canvas::UpdateAll() {
    UpdateLayouts();
    Graphic::RebuildDirty();
}

void Canvas::UpdateLayouts() {
    for (const auto& canvas : enabledCanvases) canvas->FitToScreen();
    LayoutController::RebuildAll();
}

void Canvas::OnEnable() {
    enabledCanvases.emplace_back(this);
    FitToScreen();
}

void Canvas::OnDisable() { std::erase(enabledCanvases, Handle(this)); }

void Canvas::FitToScreen() {
    if (!Owner().IsActiveInScene() || !IsRoot()) return;
    const Vector2 pixels = PixelRect().Size();
    // An empty area could lead to a zero scale and to divisions by zero further on, so the last
    // fit is kept.
    if (pixels.x <= 0 || pixels.y <= 0) return;

    const auto scaler = FindComponent<CanvasScaler>();
    const float scale = scaler && scaler->IsEnabled() ? scaler->ScaleFor(pixels) : 1;
    // The new factor is stored before PlaceInWorld, which reads it. Graphics are marked for
    // rebuilding only when it differs from the last one.
    if (std::exchange(_scaleFactor, scale) != scale) {
        for (const auto& graphic : Owner().FindComponentsBelow<Graphic>()) graphic->SetVerticesDirty();
    }
    Rectangle().SetPivot({0.5f, 0.5f});
    // With 2560x1440 pixels and a reference of 1920x1080 the scale is 1.33, so the rectangle
    // measures 1920x1080 units.
    Rectangle().SetSize(pixels / scale);
    PlaceInWorld(pixels);
}

// An overlay's world is the screen, one unit to a pixel. A camera's canvas stands across that camera's view.
void Canvas::PlaceInWorld(Vector2 pixels) {
    Vector3 centre = ToVector3(pixels / 2);
    Quaternion rotation;
    float scale = _scaleFactor;
    if (const Handle<Camera> camera = ViewCamera()) {
        const Vector3 onScreen = ToVector3(camera->PixelRect().Center(), kPlaneDistance);
        centre = camera->ScreenToWorld(onScreen);
        rotation = camera->GetTransform().Rotation();
        // Measures how much of the world the viewport's height spans at the canvas's depth. If 720
        // pixels span 72 world units, a pixel is 0.1, and a scale factor of 2 makes one canvas
        // unit 0.2.
        scale *= Distance(camera->ScreenToWorld(onScreen + Vector3{0, pixels.y}), centre) / pixels.y;
    }

    RectangleTransform& rectangle = Rectangle();
    const Handle<Transform> parent = rectangle.Parent();
    const Vector3 parentScale = parent ? parent->WorldScale() : Vector3::All(1);
    // Divides out the parent's scale, so that the canvas ends up with the wanted size in the
    // world. On an axis where the parent's scale is zero the wanted scale is used undivided.
    const Vector3 localScale =
        Zip(Vector3::All(scale), parentScale, [](float a, float b) { return b != 0 ? a / b : a; });
    if (rectangle.LocalScale() != localScale) rectangle.SetLocalScale(localScale);
    if (rectangle.Rotation() != rotation) rectangle.SetRotation(rotation);
    if (rectangle.Position() != centre) rectangle.SetPosition(centre);
}

// Blends the two scales by powers, so that doubling one and halving the other cancel out at a
// match of 0.5. For 3840x1080 against 1920x1080 the scales are 2 and 1: match 0 gives 2, match 1
// gives 1, and 0.5 gives about 1.41.
float CanvasScaler::ScaleFor(Vector2 pixels) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const Vector2 scales = pixels / referenceResolution;
    const float weight = Clamp01(match);
    return std::pow(scales.x, 1 - weight) * std::pow(scales.y, weight);
}

// Fits again at once, as the canvas may have been fitted before its scaler was enabled.
void CanvasScaler::OnEnable() {
    if (const auto canvas = FindComponent<Canvas>()) canvas->FitToScreen();
}

Handle<Graphic> Raycaster::HitAt(Vector2 screenPoint) {
    const std::vector<Sheet> sheets = StackSheets();
    // Walks backwards because what is drawn later lies on top. A graphic that refuses the hit
    // leaves it to those beneath.
    for (auto sheet = sheets.rbegin(); sheet != sheets.rend(); ++sheet) {
        for (auto placed = sheet->graphics.rbegin(); placed != sheet->graphics.rend(); ++placed) {
            if (TakesHit(*placed, screenPoint)) return placed->graphic;
        }
    }
    return nullptr;
}

}  // namespace engine::ui
