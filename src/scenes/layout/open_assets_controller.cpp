/*
 * Fits a content rectangle to the safe area in canvas units and creates the content at that size.
 * `FillCanvasScaler` has to come first: it sets the scaler's match, `size` and `_aspectRatio`,
 * which the rest of the start and the letterbox read.
 */
#include "scenes/layout/open_assets_controller.h"

#include <algorithm>

#include "base/reflection/type_builder.h"
#include "engine/media/camera.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/display/screen.h"
#include "framework/timing/invocation.h"
#include "framework/util/device.h"
#include "scenes/layout/download_expansion.h"

namespace lumbra {
namespace {

using engine::Vector2;
using engine::ui::Screen;

// Only the splash measures the safe area, and this scene can be opened without it.
Vector2 SafeSize() {
    const Vector2 safe = DeviceInfo::maxPosition - DeviceInfo::minPosition;
    return safe.x > 0 && safe.y > 0 ? safe : Screen::Size();
}

}  // namespace

void OpenAssetsController::Reflect(base::TypeBuilder<OpenAssetsController>& type) {
    type.Base<Component>()
        .Field<&OpenAssetsController::contentTemplate>("template")
        .Field<&OpenAssetsController::canvas>("canvas")
        .Field<&OpenAssetsController::canvasScaler>("canvasScaler")
        .Field<&OpenAssetsController::downloadCamera>("downloadCamera")
        .Field<&OpenAssetsController::downloadExpansion>("downloadExpansion")
        .Field<&OpenAssetsController::param1>("param1")
        .Field<&OpenAssetsController::param2>("param2");
}

void OpenAssetsController::OnStart() {
    FillCanvasScaler();
    // By the next frame the canvas has its camera and the content exists.
    Invocation::InvokeNextFrame(Bind(this, [this] { downloadExpansion->Init(this); }));
    canvas->SetRenderMode(engine::ui::RenderMode::Camera);
    canvas->SetWorldCamera(downloadCamera);

    const auto content = engine::Instantiate(contentTemplate, &canvasScaler->GetTransform());
    content->EnsureComponent<engine::ui::RectangleTransform>()->SetSize(size);
}

void OpenAssetsController::FillCanvasScaler() {
    const Vector2 safe = SafeSize();
    const Vector2 reference = canvasScaler->referenceResolution;
    // Suppose a reference of 1920x1080, a screen of 2400x1080, a safe area of 2200x1080, and 1.5
    // and 2 as the parameters. The safe ratio of about 2.04 is capped to 2, and the content
    // becomes 2160x1080.
    if (const float safeRatio = safe.x / safe.y; safeRatio >= param1) {
        _aspectRatio = std::min(param2, safeRatio);
        canvasScaler->match = 1;
        size.y = reference.y * safe.y / Screen::Size().y;
        size.x = _aspectRatio * size.y;
    } else {
        // Here the width leads. With the same reference and parameters, a 1600x1200 screen that is
        // safe throughout has a ratio of 1.33, and the content is 1920x1080.
        _aspectRatio = reference.x / reference.y;
        canvasScaler->match = 0;
        size.x = reference.x * safe.x / Screen::Size().x;
        size.y = size.x / _aspectRatio;
    }
    anchor = Vector2::All(0.5F);
}

}  // namespace lumbra
