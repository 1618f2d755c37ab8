/*
 * Fills in a canvas's missing camera once, at the start; a camera that is already set is kept.
 */
#include "ui/components/auto_set_canvas_camera.h"

#include "engine/ui/canvas.h"
#include "ui/components/tagged_camera.h"

namespace lumbra {

void AutoSetCanvasCamera::OnStart() {
    const auto canvas = FindComponent<engine::ui::Canvas>();
    if (_cameraTag == "UnTagged" || !canvas || canvas->WorldCamera()) return;
    canvas->SetWorldCamera(TaggedCamera(_cameraTag));
}

}  // namespace lumbra
