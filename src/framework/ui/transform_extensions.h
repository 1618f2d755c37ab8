#pragma once

#include "engine/scene/component.h"
#include "engine/ui/rectangle_transform.h"

namespace lumbra::TransformExtensions {

/// The component's transform when it is a UI rectangle; absent otherwise.
[[nodiscard]] inline base::Handle<engine::ui::RectangleTransform> RectTransform(const engine::Component& component) {
    return component.FindComponent<engine::ui::RectangleTransform>();
}

}  // namespace lumbra::TransformExtensions
