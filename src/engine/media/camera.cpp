#include "engine/media/camera.h"

#include <algorithm>
#include <cmath>

#include "base/reflection/type_builder.h"
#include "engine/ui/display/screen.h"

namespace engine {
namespace {

std::vector<Handle<Camera>> enabledCameras;

}  // namespace

std::vector<Handle<Camera>> Camera::All() {
    std::vector<Handle<Camera>> cameras = enabledCameras;
    std::ranges::sort(cameras, {},
                      [](const auto& camera) { return std::pair(camera->depth, camera->InstanceNumber()); });
    return cameras;
}

Rect Camera::PixelRect() const {
    const Rect visible = viewport.ClippedTo({0, 0, 1, 1});
    const auto toPixels = [](float fraction, float side) { return std::round(fraction * side); };
    const Vector2 screen = ui::Screen::Size();
    return Rect::FromCorners(Zip(visible.Min(), screen, toPixels), Zip(visible.Max(), screen, toPixels));
}

Vector3 Camera::WorldToScreen(Vector3 point) const {
    const Rect pixels = PixelRect();
    const Vector3 inView = ViewToWorld().Inverse().MapPoint(point);
    const float height = ViewHeightAt(inView.z);
    return ToVector3(pixels.Center() + inView.XY() * (height != 0 ? pixels.height / height : 0), inView.z);
}

Vector3 Camera::ScreenToWorld(Vector3 point) const {
    const Rect pixels = PixelRect();
    const float unitsPerPixel = pixels.height > 0 ? ViewHeightAt(point.z) / pixels.height : 0;
    return ViewToWorld().MapPoint(ToVector3((point.XY() - pixels.Center()) * unitsPerPixel, point.z));
}

float Camera::ViewHeightAt(float distance) const {
    return 2 * (orthographic ? orthographicSize : distance * std::tan(fieldOfView / 2 * kDegreesToRadians));
}

Matrix4 Camera::ViewToWorld() const {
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
        .Field<&Camera::fieldOfView>("fieldOfView");
}

}  // namespace engine
