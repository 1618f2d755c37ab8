/*
 * Keeps the list of enabled cameras and converts points between the world, the screen and a
 * camera's viewport. The conversions rest on the pixel rectangle, the placement of the camera's
 * object and the height of the view at a distance. Pixels are taken as square, so one scale, found
 * from the height, serves both axes. The visibility test builds a real projection matrix instead,
 * and the image copy remembers its last result to skip repeated drawing.
 */
#include "engine/media/camera.h"

#include <algorithm>
#include <cmath>

#include "base/reflection/type_builder.h"
#include "engine/ui/display/painter.h"
#include "engine/ui/display/screen.h"

namespace engine {
namespace {

// In the order of enabling. All sorts a copy, so a caller can enable or disable cameras while it
// walks the result.
std::vector<Handle<Camera>> enabledCameras;

}  // namespace

std::vector<Handle<Camera>> Camera::All() {
    std::vector<Handle<Camera>> cameras = enabledCameras;
    // The instance number settles equal depths, so such cameras keep the same order from call to
    // call.
    std::ranges::sort(cameras, {},
                      [](const auto& camera) { return std::pair(camera->depth, camera->InstanceNumber()); });
    return cameras;
}

Handle<Camera> Camera::Main() {
    for (const auto& camera : All()) {
        if (camera->Owner().Tag() == "MainCamera") return camera;
    }
    return nullptr;
}

Rect Camera::PixelRect() const {
    // The corners are rounded, not the size, so that viewports sharing an edge meet without a gap.
    // On a screen 101 pixels wide, two halves both get their common edge at 51.
    const Rect visible = viewport.ClippedTo({0, 0, 1, 1});
    const auto toPixels = [](float fraction, float side) { return std::round(fraction * side); };
    const Vector2 screen = ui::Screen::Size();
    return Rect::FromCorners(Zip(visible.Min(), screen, toPixels), Zip(visible.Max(), screen, toPixels));
}

Vector3 Camera::WorldToScreen(Vector3 point) const {
    const Rect pixels = PixelRect();
    const Vector3 inView = ViewToWorld().Inverse().MapPoint(point);
    // Pixels per world unit are the pixel height over this height. An orthographic size of 5 spans
    // 10 units; over 1000 pixels, a point 2 units right of the axis lands 200 pixels right of the
    // centre. At distance 0 a perspective view has no height, and the point falls on the centre.
    const float height = ViewHeightAt(inView.z);
    return ToVector3(pixels.Center() + inView.XY() * (height != 0 ? pixels.height / height : 0), inView.z);
}

Vector3 Camera::ScreenToWorld(Vector3 point) const {
    const Rect pixels = PixelRect();
    // An empty viewport gives a scale of 0, so its points land on the camera's axis.
    const float unitsPerPixel = pixels.height > 0 ? ViewHeightAt(point.z) / pixels.height : 0;
    return ViewToWorld().MapPoint(ToVector3((point.XY() - pixels.Center()) * unitsPerPixel, point.z));
}

Vector3 Camera::ScreenToViewport(Vector3 point) const {
    const Rect pixels = PixelRect();
    // The lower limit of one pixel prevents a division by zero in an empty viewport.
    return ToVector3((point.XY() - pixels.Min()) / Max(pixels.Size(), {1, 1}), point.z);
}

bool Camera::CanSee(const Bounds& box) const {
    const Rect pixels = PixelRect();
    if (pixels.width <= 0 || pixels.height <= 0) return false;
    const float aspect = pixels.width / pixels.height;
    const Vector2 half{orthographicSize * aspect, orthographicSize};
    const Matrix4 projection = orthographic ? Matrix4::Orthographic(-half.x, half.x, -half.y, half.y, nearClip, farClip)
                                            : Matrix4::Perspective(fieldOfView, aspect, nearClip, farClip);
    const Matrix4 toClip = projection * ViewToWorld().Inverse();

    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            // A point is in view while each of its clip coordinates lies between -w and w. The sum
            // and the difference of the rows give the two planes of an axis, with normals pointing
            // inwards.
            const Vector4 plane = toClip.Row(3) + side * toClip.Row(axis);
            const Vector3 normal = plane.XYZ();
            // The last term is how far the box reaches along the normal from its centre. With the
            // centre at -3 and a reach of 2, even the innermost corner is at -1, so the box is
            // outside. A box near an edge of the view can pass every plane and still be out of
            // sight.
            if (Dot(normal, box.center) + plane.w + Dot(Max(normal, -normal), box.Extents()) < 0) return false;
        }
    }
    return true;
}

void Camera::CopyImageTo(Texture& target) {
    ui::DrawList list = ui::PaintCamera(*this, target.Width(), target.Height());
    // The revision is compared too, because something else may have changed the texture since the
    // last copy.
    if (target.InstanceNumber() == _copyTarget && target.Revision() == _copyRevision && list == _copied) return;
    ui::DrawInto(target, list);
    _copied = std::move(list);
    _copyTarget = target.InstanceNumber();
    // Read after the drawing, so that a change made by the copy itself does not count as a foreign
    // one.
    _copyRevision = target.Revision();
}

float Camera::ViewHeightAt(float distance) const {
    // At 60 degrees and a distance of 10 this is 2 * 10 * tan(30°), about 11.5. An orthographic
    // view ignores the distance.
    return 2 * (orthographic ? orthographicSize : distance * std::tan(fieldOfView / 2 * kDegreesToRadians));
}

Matrix4 Camera::ViewToWorld() const {
    // The scale is fixed at one, so scaling the object does not zoom the view.
    return Matrix4::FromPlacement(GetTransform().Position(), GetTransform().Rotation(), Vector3::All(1));
}

void Camera::OnEnable() { enabledCameras.emplace_back(this); }

void Camera::OnDisable() { std::erase(enabledCameras, Handle(this)); }

void Camera::Reflect(base::TypeBuilder<Camera>& type) {
    type.Base<Component>()
        .Field<&Camera::viewport>("viewport")
        .Field<&Camera::depth>("depth")
        .Field<&Camera::background>("background")
        .Field<&Camera::orthographic>("orthographic")
        .Field<&Camera::orthographicSize>("orthographicSize")
        .Field<&Camera::fieldOfView>("fieldOfView")
        .Field<&Camera::nearClip>("nearClip")
        .Field<&Camera::farClip>("farClip")
        .Field<&Camera::cullingMask>("cullingMask")
        .Field<&Camera::occlusionCulling>("occlusionCulling")
        .Field<&Camera::highDynamicRange>("highDynamicRange")
        .Field<&Camera::multisampling>("multisampling");
}

}  // namespace engine
