/*
 * Walks the objects under each root canvas and gathers their graphics with place on the screen,
 * clip and alpha. StackSheets opens a sheet for the root, and Collect fills it depth first,
 * opening further sheets for nested canvases with an order of their own. A final sort puts the
 * sheets from back to front. Placed is passed by value, so what an object adds reaches its
 * descendants but not its siblings.
 */
#include "engine/ui/stacking.h"

#include <algorithm>
#include <tuple>

#include "engine/media/camera.h"

namespace engine::ui {
namespace {

Rect BoundsOnScreen(const Rect& rect, const Matrix4& toScreen) {
    Vector2 min = toScreen.MapPoint(ToVector3(rect.Min())).XY(), max = min;
    // The four corners are needed because rotation can put an extreme at any of them: a square of
    // side 2 turned by 45 degrees is about 2.83 wide.
    for (const Vector2 corner : {Vector2{rect.x, rect.YMax()}, rect.Max(), Vector2{rect.XMax(), rect.y}}) {
        const Vector2 point = toScreen.MapPoint(ToVector3(corner)).XY();
        min = Min(min, point);
        max = Max(max, point);
    }
    return Rect::FromCorners(min, max);
}

/// Adds the object and those below it. `place` is what it inherits, with its own transform applied.
void Collect(std::vector<Sheet>& sheets, size_t sheet, const Transform& transform, Placed place) {
    const Canvas* outer = place.canvas;
    // Otherwise an object without a graphic would add its parent's again.
    place.graphic = nullptr;
    for (const auto& owned : transform.Owner().Components()) {
        Component* component = owned.get();
        if (const auto* canvas = dynamic_cast<const Canvas*>(component)) {
            // A disabled canvas hides its object and what lies below it; another disabled
            // component merely has no effect.
            if (!canvas->IsEnabled()) return;
            place.canvas = canvas;
        } else if (!component->IsEnabled()) {
            continue;
        } else if (auto* graphic = dynamic_cast<Graphic*>(component)) {
            // Held until the loop ends, so a group or clip that comes after the graphic still
            // applies to it.
            place.graphic = graphic;
        } else if (const auto* group = dynamic_cast<const CanvasGroup*>(component)) {
            place.alpha *= Clamp01(group->alpha);
        } else if (const auto* clip = dynamic_cast<const RectClip*>(component)) {
            place.clip = place.clip.ClippedTo(BoundsOnScreen(clip->Rectangle().LocalRect(), place.toScreen));
        }
    }

    // A root canvas is already the outer one, so it gets no second sheet.
    if (place.canvas != outer && place.canvas->HasOwnOrder()) {
        sheets.push_back({sheets[sheet].camera, place.canvas->SortingOrder(), sheets.size()});
        sheet = sheets.size() - 1;
    }
    // Added ahead of the children, so a parent lies behind them and a later sibling in front of an
    // earlier one.
    if (place.graphic) sheets[sheet].graphics.push_back(place);

    // Kept apart because place.toScreen is overwritten for each child; otherwise the siblings'
    // placements would pile up.
    const Matrix4 toScreen = place.toScreen;
    for (int i = 0; i < transform.ChildCount(); ++i) {
        const Transform& child = transform.Child(i);
        if (!child.Owner().IsActive()) continue;
        place.toScreen = toScreen * child.LocalToParent();
        Collect(sheets, sheet, child, place);
    }
}

}  // namespace

std::vector<Sheet> StackSheets() {
    std::vector<Sheet> sheets;
    for (const auto& root : Canvas::Roots()) {
        const Camera* camera = root->ViewCamera().Get();
        if (camera && !camera->IsActiveAndEnabled()) continue;
        // Straight to the screen: the way through the world and the camera would lose the exact pixel.
        const Rect area = root->PixelRect();
        // Puts the root's origin at the centre of the area. With an area of 800 by 600 from (0, 0)
        // and a scale of 2, the point (100, 50) lands on (600, 400).
        const Matrix4 toScreen =
            Matrix4::FromPlacement(ToVector3(area.Center()), {}, Vector3::All(root->ScaleFactor()));
        sheets.push_back({camera, root->SortingOrder(), sheets.size()});
        Collect(sheets, sheets.size() - 1, root->GetTransform(), {nullptr, root.Get(), toScreen, area});
    }

    const auto cameras = Camera::All();
    // An overlay's null camera is not found among the cameras and yields the end position, which
    // puts it in front. Arrival differs between sheets, so equal orders still sort the same way
    // each time.
    std::ranges::sort(sheets, {}, [&cameras](const Sheet& sheet) {
        return std::tuple(std::ranges::find(cameras, sheet.camera, &Handle<Camera>::Get), sheet.order, sheet.arrival);
    });
    return sheets;
}

}  // namespace engine::ui
