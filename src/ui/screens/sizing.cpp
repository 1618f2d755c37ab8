// The manager's fit modes, and the components that follow their result.

#include "ui/screens/sizing.h"

#include <algorithm>

#include "base/reflection/type_builder.h"
#include "engine/media/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/display/screen.h"
#include "framework/ui/transform_extensions.h"
#include "framework/util/device.h"
#include "ui/screens/ui_manager.h"

namespace lumbra::Framework::UI {

using engine::Vector2;

namespace {

// The fit modes use just the two ends of the scaler's match: the canvas follows either the width
// or the height of the screen, never a blend.
constexpr float kMatchWidth = 0;
constexpr float kMatchHeight = 1;

// One missing dimension is enough to fall back to the whole screen, which keeps a zero out of the
// ratios worked out from the result.
Vector2 OrFullScreen(Vector2 area) { return area.x > 0 && area.y > 0 ? area : engine::ui::Screen::Size(); }

/// The size of the root canvas's rectangle, which at the manager's creation has not been laid out yet.
Vector2 CanvasSize(const engine::ui::CanvasScaler& scaler) {
    const Vector2 pixels = scaler.FindComponent<engine::ui::Canvas>()->PixelRect().Size();
    return pixels / scaler.ScaleFor(pixels);
}

}  // namespace

Vector2 UsableScreenSize() { return OrFullScreen(DeviceInfo::screenSize); }

// Each mode leaves its result in size, which UISizer copies when it is created, so the fitting has
// to come before that.
void UIManager::FitUI() {
    switch (fit) {
        case Fit::Fill: return Fill();
        case Fit::VerticalFree: return VerticalFree();
        case Fit::HorizontalConstraint: return HorizontalConstraint();
        case Fit::MinMaxAspectRatio: return MinMaxAspectRatio();
    }
}

void UIManager::Fill() {
    const Vector2 usable = UsableScreenSize();
    Vector2& reference = rootCanvasScaler->referenceResolution;
    _aspectRatio = usable.x / usable.y;
    if (IsNarrow(_aspectRatio)) {
        // Changes the scaler's own reference: on a narrow screen of 1080 by 2400, a reference of
        // 720 by 1280 becomes 720 by 1600. A later call starts from the changed values.
        reference.y = usable.y / (usable.x / reference.x);
        rootCanvasScaler->match = kMatchWidth;
    } else {
        reference.x = usable.x / (usable.y / reference.y);
        rootCanvasScaler->match = kMatchHeight;
    }
    size = reference;
}

void UIManager::VerticalFree() {
    const Vector2 usable = UsableScreenSize();
    _aspectRatio = usable.x / usable.y;
    size = rootCanvasScaler->referenceResolution;
    if (IsNarrow(_aspectRatio)) {
        size.y = usable.y * (size.x / usable.x);
        rootCanvasScaler->match = kMatchWidth;
        // Has to follow the new height, from which the field of view is worked out.
        WidenFieldOfView();
    } else {
        rootCanvasScaler->match = kMatchHeight;
    }
}

void UIManager::HorizontalConstraint() {
    const Vector2 usable = UsableScreenSize();
    const Vector2 reference = rootCanvasScaler->referenceResolution;
    const float ratio = usable.x / usable.y;
    if (IsNarrow(ratio)) {
        _aspectRatio = ratio;
        size = {reference.x, reference.x / ratio};
        const Vector2 canvas = CanvasSize(*rootCanvasScaler);
        const float excess = std::max(size.x / canvas.x, size.y / canvas.y);
        // Both sides shrink by the same factor, which keeps the ratio: 720 by 1600 on a canvas of
        // 720 by 1280 has an excess of 1.25 and becomes 576 by 1280. An excess of up to one
        // percent is let through.
        if (excess > 1.01f) size = size / excess;
        rootCanvasScaler->match = kMatchWidth;
        WidenFieldOfView();
    } else {
        // param1 caps the ratio: with a cap of 1.5 and a reference height of 1000, a screen of
        // ratio 2 gets 1500 by 1000.
        _aspectRatio = std::min(ratio, param1);
        size = {reference.y * _aspectRatio, reference.y};
        rootCanvasScaler->match = kMatchHeight;
    }
}

void UIManager::MinMaxAspectRatio() {
    const Vector2 usable = OrFullScreen(DeviceInfo::maxPosition - DeviceInfo::minPosition);
    const Vector2 screen = engine::ui::Screen::Size();
    const float ratio = usable.x / usable.y;
    size = rootCanvasScaler->referenceResolution;
    // A ratio equal to param1 enters neither branch: size is then the reference, and the match and
    // the stored ratio stay as they were.
    if (ratio > param1) {
        _aspectRatio = std::min(param2, ratio);
        rootCanvasScaler->match = kMatchHeight;
        size.y = size.y * usable.y / screen.y;
        // If 900 of 1000 pixels of height are usable, a reference height of 1000 becomes 900; a
        // ratio of 2 capped by a param2 of 1.8 then gives a width of 1620.
        size.x = size.y * _aspectRatio;
    } else if (ratio < param1) {
        _aspectRatio = _standardAspectRatio;
        rootCanvasScaler->match = kMatchWidth;
        size.x = size.x * usable.x / screen.x;
        size.y = size.x / _aspectRatio;
    }
}

// The canvas has grown taller, and the world behind it is to fill it still.
void UIManager::WidenFieldOfView() {
    if (!_cam || _cam->orthographic) return;
    // A value other than the one last written here was set from outside and becomes the new base.
    // Repeated fitting therefore does not widen an already widened view.
    if (_cam->fieldOfView != _widenedFieldOfView) _plainFieldOfView = _cam->fieldOfView;
    // A height of 1600 against a reference of 1280 gives 1 + 320 / 1600 = 1.2, so 50 degrees
    // become 60.
    _cam->fieldOfView = _plainFieldOfView * (1 + (size.y - rootCanvasScaler->referenceResolution.y) / size.y);
    _widenedFieldOfView = _cam->fieldOfView;
}

void UIScaler::Reflect(base::TypeBuilder<UIScaler>& type) {
    type.Base<Component>()
        .Field<&UIScaler::freezeX>("freezeX")
        .Field<&UIScaler::freezeY>("freezeY")
        .Field<&UIScaler::freezeZ>("freezeZ");
}

void UIScaler::OnCreate() {
    const Vector2 reference = UIManager::referenceResolution();
    if (reference.x <= 0 || reference.y <= 0) return;
    const Vector2 usable = UsableScreenSize();
    // The larger ratio makes the object cover the screen on both axes: 2000 by 1500 against 1000
    // by 500 gives 3, not 2. It multiplies the existing scale, and frozen axes keep theirs.
    const float factor = std::max(usable.x / reference.x, usable.y / reference.y);
    const engine::Vector3 factors{freezeX ? 1 : factor, freezeY ? 1 : factor, freezeZ ? 1 : factor};
    GetTransform().SetLocalScale(GetTransform().LocalScale() * factors);
}

void UISizer::OnCreate() {
    // The size is copied once, so a later fitting does not reach this rectangle.
    if (const auto rectangle = lumbra::TransformExtensions::RectTransform(*this)) rectangle->SetSize(UIManager::size);
}

}  // namespace lumbra::Framework::UI
