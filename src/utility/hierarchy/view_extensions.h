#pragma once

#include "engine/media/camera.h"
#include "engine/ui/controls/scroll_view.h"

// Main thread only.

namespace lumbra::UtilityLibs::CameraExtensions {

/// The point under the mouse, `depth` less the camera's world z in front of the camera.
[[nodiscard]] engine::Vector3 GetWorldMousePosition(const engine::Camera& camera, float depth);
/// The edges count as inside. Depth is not tested, so a point behind the camera can be in view.
[[nodiscard]] bool WorldPointInView(const engine::Camera& camera, engine::Vector3 worldPoint);
[[nodiscard]] bool ScreenPointInView(const engine::Camera& camera, engine::Vector2 screenPoint);

}  // namespace lumbra::UtilityLibs::CameraExtensions

namespace lumbra::UtilityLibs::ScrollRectExtensions {

/// Starts the routine below on the view, if it is there.
void ScrollViewToBottom(const base::Handle<engine::ui::ScrollView>& scrollRect);
/// Refreshes now and again at the end of the frame, when new content has found its size.
engine::Task<> ScrollViewToBottomRoutine(base::Handle<engine::ui::ScrollView> scrollRect);
/// Lays the view out, scrolls to its bottom, and applies the size fitters on and below it.
void RefreshLayouts(engine::ui::ScrollView& scrollRect);
/// Along each axis that scrolls.
void ScrollToPosition(engine::ui::ScrollView& scrollRect, float normalizedPosition);

}  // namespace lumbra::UtilityLibs::ScrollRectExtensions
