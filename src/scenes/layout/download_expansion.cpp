#include "scenes/layout/download_expansion.h"

#include <algorithm>
#include <cmath>

#include "base/reflection/type_builder.h"
#include "engine/media/camera.h"
#include "engine/ui/display/screen.h"
#include "scenes/layout/open_assets_controller.h"

namespace lumbra {
namespace {

using engine::Vector2;
using engine::ui::Graphic;

float RatioOf(Vector2 size) { return size.x / size.y; }

// Scales a pair of pictures alike, keeping their shape, until the first covers `area`.
void Cover(Vector2 area, const Graphic& first, const Graphic& second) {
    const Vector2 picture = first.Rectangle().Size();
    const float scale = std::max(area.x / picture.x, area.y / picture.y);
    first.Rectangle().SetLocalScale({scale, scale, 1});
    second.Rectangle().SetLocalScale({scale, scale, 1});
}

}  // namespace

void DownloadExpansion::Reflect(base::TypeBuilder<DownloadExpansion>& type) {
    type.Base<Component>()
        .Field<&DownloadExpansion::_left>("left", base::kSerialized)
        .Field<&DownloadExpansion::_right>("right", base::kSerialized)
        .Field<&DownloadExpansion::_top>("top", base::kSerialized)
        .Field<&DownloadExpansion::_bottom>("bottom", base::kSerialized)
        .Field<&DownloadExpansion::_leftImage>("leftImage", base::kSerialized)
        .Field<&DownloadExpansion::_rightImage>("rightImage", base::kSerialized)
        .Field<&DownloadExpansion::_topImage>("topImage", base::kSerialized)
        .Field<&DownloadExpansion::_bottomImage>("bottomImage", base::kSerialized)
        .Field<&DownloadExpansion::_rootCanvasScaler>("rootCanvasScaler", base::kSerialized);
}

void DownloadExpansion::Init(const Handle<OpenAssetsController>& openAssets) {
    // The share of the screen's height that 16:9 content leaves empty. On a wider screen it is negative, and the
    // screen's edges cut the viewport.
    const engine::ui::CanvasScaler& fitted = *openAssets->canvasScaler;
    const float bars = (RatioOf(fitted.referenceResolution) - RatioOf(engine::ui::Screen::Size())) * 9 / 16;
    openAssets->downloadCamera->viewport = {0, bars / 2, 1, 1 - bars};

    _rootCanvasScaler->match = fitted.match;
    engine::ui::Canvas::UpdateAll();  // The borders are measured against the canvas as it is with that match.
    DisplayWithAspectRatio(openAssets->aspectRatio(), openAssets->size.y);
}

void DownloadExpansion::DisplayWithAspectRatio(float ratio, float contentHeight) const {
    const Vector2 half{std::ceil(contentHeight * ratio / 2), contentHeight / 2};
    _left->SetAnchoredPosition({-half.x, 0});
    _right->SetAnchoredPosition({half.x, 0});
    _top->SetAnchoredPosition({0, half.y});
    _bottom->SetAnchoredPosition({0, -half.y});

    const Vector2 whole = _rootCanvasScaler->Rectangle().Size();
    Cover({whole.x, whole.y / 2 - half.y}, *_topImage, *_bottomImage);
    Cover({whole.x / 2 - half.x, whole.y}, *_leftImage, *_rightImage);
}

}  // namespace lumbra
