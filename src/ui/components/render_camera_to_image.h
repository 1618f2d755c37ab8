#pragma once

#include "engine/media/camera.h"
#include "engine/media/render_texture.h"
#include "engine/ui/image.h"

namespace lumbra::UtilityLibs {

/// Shows, in a raw image, what the camera on its object sees. The camera still draws to the screen.
class RenderCameraToImage : public engine::Component {
public:
    struct Size {
        int x = 0;
        int y = 0;

        static void Reflect(base::TypeBuilder<Size>& type);
    };

    base::Handle<engine::ui::RawImage> rawImage;
    /// Of the temporary texture that is taken when there is no `replacement`.
    Size rtSize{1334, 750};
    base::Handle<engine::RenderTexture> replacement;

    static void Reflect(base::TypeBuilder<RenderCameraToImage>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CopyImage();

    base::Handle<engine::Camera> _camera;
    /// Only this goes back to the pool: an authored texture is not the component's to give away.
    base::Handle<engine::RenderTexture> _temporary;
};

}  // namespace lumbra::UtilityLibs
