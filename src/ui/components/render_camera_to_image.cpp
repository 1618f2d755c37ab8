/*
 * Copies what a camera has rendered into a texture that a raw image shows, for as long as the
 * component is enabled.
 */
#include "ui/components/render_camera_to_image.h"

namespace lumbra::UtilityLibs {

void RenderCameraToImage::OnEnable() {
    _camera = FindComponent<engine::Camera>();
    if (_camera) _camera->onRendered += base::Bind<&RenderCameraToImage::CopyImage>(this);

    if (!rawImage) return;
    // The temporary is stored as `replacement` too, so a later enabling finds it there and takes
    // no second one.
    if (!replacement) replacement = _temporary = engine::RenderTexture::TakeTemporary(rtSize.x, rtSize.y);
    rawImage->SetTexture(replacement);
}

void RenderCameraToImage::OnDisable() {
    if (_camera) _camera->onRendered -= base::Bind<&RenderCameraToImage::CopyImage>(this);
}

void RenderCameraToImage::OnDestroy() {
    if (rawImage) rawImage->SetTexture({});
    engine::RenderTexture::ReleaseTemporary(_temporary);
}

void RenderCameraToImage::CopyImage() {
    if (replacement) _camera->CopyImageTo(*replacement);
}

}  // namespace lumbra::UtilityLibs
