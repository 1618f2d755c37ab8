#pragma once

#include <vector>

#include "base/event.h"
#include "engine/assets/texture.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/scene/transform.h"
#include "engine/ui/display/draw_list.h"

namespace engine {

/// A picture in front of all else that a camera shows, such as a video's frame.
struct NearPlanePicture {
    /// Nothing is drawn while it is absent.
    Handle<Texture> texture;
    /// In fractions of the viewport, which cuts off the rest.
    Rect area{0, 0, 1, 1};
    float alpha = 1;
};

/// Looks along its object's z axis, and shows its canvases in a part of the screen. Main thread only.
///
/// A screen point is in pixels from the bottom left; a viewport point is in fractions of the viewport. The z of both is
/// the distance in front of the camera.
class Camera : public Component {
public:
    /// In fractions of the screen, from the bottom left.
    Rect viewport{0, 0, 1, 1};
    /// Cameras of greater depth are drawn later.
    float depth = 0;
    /// Laid over the viewport first, so a clear one keeps what earlier cameras drew.
    Color background = Color::Black();

    bool orthographic = false;
    /// Half the height of an orthographic view.
    float orthographicSize = 5;
    /// The vertical angle of a perspective view, in degrees.
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;

    // These are kept for the game to read. They concern the world, of which nothing is drawn.
    int cullingMask = -1;
    bool occlusionCulling = true;
    bool highDynamicRange = true;
    bool multisampling = true;

    NearPlanePicture nearPlanePicture;
    /// Raised on each display tick while the camera is enabled, off screen too.
    base::Event<> onRendered;

    /// The enabled cameras, in the order of their drawing.
    [[nodiscard]] static std::vector<Handle<Camera>> All();
    /// The first of them whose object has the tag "MainCamera".
    [[nodiscard]] static Handle<Camera> Main();

    /// The viewport in whole pixels, cut to the screen.
    [[nodiscard]] Rect PixelRect() const;

    [[nodiscard]] Vector3 WorldToScreen(Vector3 point) const;
    [[nodiscard]] Vector3 ScreenToWorld(Vector3 point) const;
    [[nodiscard]] Vector3 ScreenToViewport(Vector3 point) const;
    [[nodiscard]] Vector3 WorldToViewport(Vector3 point) const { return ScreenToViewport(WorldToScreen(point)); }

    /// False when a box of the world lies wholly outside one of the six planes of the view.
    [[nodiscard]] bool CanSee(const Bounds& box) const;

    /// Stretches what the camera shows over `target`, which keeps its size. Cheap while the picture stays the same.
    void CopyImageTo(Texture& target);

    static void Reflect(base::TypeBuilder<Camera>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The height in the world that the view spans at that distance.
    [[nodiscard]] float ViewHeightAt(float distance) const;
    [[nodiscard]] Matrix4 ViewToWorld() const;

    /// What the last copy drew, and where.
    ui::DrawList _copied;
    int _copyTarget = 0;
    std::uint64_t _copyRevision = 0;
};

}  // namespace engine
