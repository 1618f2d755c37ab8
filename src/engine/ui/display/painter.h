#pragma once

#include "engine/ui/display/draw_list.h"

namespace engine {
class Camera;
}

// Turns the scene into triangles. Meshes are taken as they were last built. Main thread only.
namespace engine::ui {

/// Each camera's background, canvases and near-plane picture, and then the overlays.
[[nodiscard]] DrawList PaintScreen();

/// What one camera shows, stretched over a picture of the given size.
[[nodiscard]] DrawList PaintCamera(const Camera& camera, int width, int height);

/// Gives `target` the list's size and picture.
void DrawInto(Texture& target, const DrawList& list);

}  // namespace engine::ui
