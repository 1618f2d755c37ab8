#pragma once

#include "engine/ui/canvas.h"
#include "framework/vocabulary.h"

namespace lumbra {

class OpenAssetsController;

/// The download scene's letterbox: four pictures, on a canvas of their own, that fill the screen around the content.
/// Main thread only.
class DownloadExpansion : public engine::Component {
public:
    /// Cuts the camera's viewport to the content that `openAssets` has fitted, and puts the borders around it.
    void Init(const Handle<OpenAssetsController>& openAssets);

    static void Reflect(base::TypeBuilder<DownloadExpansion>& type);

private:
    void DisplayWithAspectRatio(float ratio, float contentHeight) const;

    Handle<engine::ui::RectangleTransform> _left, _right, _top, _bottom;
    Handle<engine::ui::Graphic> _leftImage, _rightImage, _topImage, _bottomImage;
    Handle<engine::ui::CanvasScaler> _rootCanvasScaler;
};

}  // namespace lumbra
