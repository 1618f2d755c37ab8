#pragma once

namespace engine::ui {

/// Makes the canvases, graphics and controls known to scene data. Part of engine::RegisterTypes.
void RegisterCanvasTypes();

}  // namespace engine::ui
