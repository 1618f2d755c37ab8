#pragma once

#include "engine/ui/canvas.h"
#include "framework/vocabulary.h"

namespace lumbra {

class DownloadExpansion;

/// Lays out the download scene once, at its start: fits the canvas to the safe area, creates the content at the fitted
/// size, and has the letterbox fill the rest. Main thread only.
class OpenAssetsController : public engine::Component {
public:
    /// The scene's content, called "template" in scene data. Anchor it at one point: the canvas changes size later.
    Handle<engine::SceneObject> contentTemplate;
    Handle<engine::ui::Canvas> canvas;
    Handle<engine::ui::CanvasScaler> canvasScaler;
    Handle<engine::Camera> downloadCamera;
    Handle<DownloadExpansion> downloadExpansion;
    /// From this aspect ratio on the content grows with the safe area; below it, it keeps the reference shape.
    float param1 = 0;
    /// The widest that the content gets.
    float param2 = 0;

    // The results of the fit. The size is in canvas units.
    engine::Vector2 anchor;
    engine::Vector2 size;
    [[nodiscard]] float aspectRatio() const { return _aspectRatio; }
    void SetAspectRatio(float ratio) { _aspectRatio = ratio; }

    static void Reflect(base::TypeBuilder<OpenAssetsController>& type);

protected:
    void OnStart() override;

private:
    void FillCanvasScaler();

    float _aspectRatio = 0;
};

}  // namespace lumbra
