#include "utility/hierarchy/view_extensions.h"

#include "engine/async/waits.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input/input.h"
#include "utility/math/masked_math.h"

namespace lumbra::UtilityLibs {
namespace {

namespace ui = engine::ui;
using engine::Camera;
using engine::Vector3;

constexpr engine::Rect kViewport{0, 0, 1, 1};

}  // namespace

Vector3 CameraExtensions::GetWorldMousePosition(const Camera& camera, float depth) {
    return camera.ScreenToWorld(ToVector3(ui::Input::MousePosition(), depth - camera.GetTransform().Position().z));
}

bool CameraExtensions::WorldPointInView(const Camera& camera, Vector3 worldPoint) {
    return Vector3Extensions::Intersects(camera.WorldToViewport(worldPoint), kViewport);
}

bool CameraExtensions::ScreenPointInView(const Camera& camera, engine::Vector2 screenPoint) {
    return Vector3Extensions::Intersects(camera.ScreenToViewport(ToVector3(screenPoint)), kViewport);
}

void ScrollRectExtensions::ScrollViewToBottom(const base::Handle<ui::ScrollView>& scrollRect) {
    if (scrollRect) scrollRect->StartRoutine(ScrollViewToBottomRoutine(scrollRect));
}

engine::Task<> ScrollRectExtensions::ScrollViewToBottomRoutine(base::Handle<ui::ScrollView> scrollRect) {
    RefreshLayouts(*scrollRect);
    co_await engine::EndOfFrame();
    RefreshLayouts(*scrollRect);
}

void ScrollRectExtensions::RefreshLayouts(ui::ScrollView& scrollRect) {
    ui::Canvas::UpdateAll();
    ui::LayoutController::Rebuild(scrollRect.Rectangle());
    scrollRect.SetNormalizedPosition(ui::Axis::Vertical, 0);
    for (const auto& fitter : scrollRect.Owner().FindComponentsBelow<ui::SizeFitter>()) {
        fitter->ApplyLayout(ui::Axis::Horizontal);
        fitter->ApplyLayout(ui::Axis::Vertical);
    }
}

void ScrollRectExtensions::ScrollToPosition(ui::ScrollView& scrollRect, float normalizedPosition) {
    if (scrollRect.horizontal) scrollRect.SetNormalizedPosition(ui::Axis::Horizontal, normalizedPosition);
    if (scrollRect.vertical) scrollRect.SetNormalizedPosition(ui::Axis::Vertical, normalizedPosition);
}

}  // namespace lumbra::UtilityLibs
