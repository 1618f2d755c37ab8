#pragma once

#include <vector>

#include "base/enum_names.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

enum class RenderMode {
    /// Covers the screen, above everything that cameras draw.
    Overlay,
    /// Covers the viewport of its camera. Without a camera it is an overlay.
    Camera,
};
ENUM_NAMES(RenderMode, Overlay, Camera)

/// Draws the graphics on and below its object, parents first. A disabled canvas draws nothing and takes no hit.
///
/// The outermost canvas is the root: it sizes its rectangle to the screen, and its mode and camera hold for the
/// canvases nested in it. Those are drawn in place, unless they override the sorting. Main thread only.
class Canvas : public Element {
public:
    /// Higher orders are drawn later and hit first.
    [[nodiscard]] int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    /// Whether a nested canvas is sorted by its own order.
    [[nodiscard]] bool HasOwnOrder() const { return _ownOrder; }
    void SetOwnOrder(bool overrides) { _ownOrder = overrides; }

    [[nodiscard]] RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    [[nodiscard]] base::Handle<Camera> WorldCamera() const { return _camera; }
    void SetWorldCamera(base::Handle<Camera> camera);
    /// The camera through which the canvas is really seen, for screen conversions; absent for an overlay.
    [[nodiscard]] base::Handle<Camera> ViewCamera() const;

    [[nodiscard]] const Canvas& Root() const;
    [[nodiscard]] bool IsRoot() const { return &Root() == this; }
    /// The part of the screen that the root covers, in pixels.
    [[nodiscard]] Rect PixelRect() const;
    /// Screen pixels for each unit.
    [[nodiscard]] float ScaleFactor() const { return Root()._scaleFactor; }

    /// The enabled root canvases, in the order in which they were enabled.
    [[nodiscard]] static std::vector<base::Handle<Canvas>> Roots();
    /// Brings every canvas, layout and mesh up to date now, as happens anyway before a frame is drawn.
    static void UpdateAll();
    /// The canvases and layouts alone: meshes are only needed where a frame is drawn.
    static void UpdateLayouts();

    static void Reflect(base::TypeBuilder<Canvas>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CanvasScaler;

    void FitToScreen();
    void PlaceInWorld(Vector2 pixels);

    RenderMode _renderMode = RenderMode::Overlay;
    base::Handle<Camera> _camera;
    int _sortingOrder = 0;
    bool _ownOrder = false;
    float _scaleFactor = 1;
};

/// Scales the root canvas on its object, so that what was laid out for one resolution suits any screen.
///
/// A change shows in the canvas's rectangle at the next canvas update.
class CanvasScaler : public Element {
public:
    Vector2 referenceResolution{1920, 1080};
    /// 0 keeps the reference width, 1 the reference height; values between blend the two scales.
    float match = 0;

    [[nodiscard]] float ScaleFor(Vector2 pixels) const;

    static void Reflect(base::TypeBuilder<CanvasScaler>& type);

protected:
    void OnEnable() override;
};

/// Fades, locks or lets the pointer through everything on and below its object.
class CanvasGroup : public Component, public HitFilter {
public:
    float alpha = 1;
    /// Whether the controls below can be used.
    bool interactable = true;
    bool takesHits = true;

    [[nodiscard]] bool AcceptsHit(Vector2, const base::Handle<Camera>&) override { return takesHits; }

    static void Reflect(base::TypeBuilder<CanvasGroup>& type);
};

/// Cuts the graphics on and below its object to its rectangle, for the eye and for the pointer.
class RectClip : public Element {
public:
    static void Reflect(base::TypeBuilder<RectClip>& type);
};

/// While enabled, lets the pointer hit the graphics of the canvas on its object. A nested canvas needs its own.
class Raycaster : public Component {
public:
    /// The topmost graphic of any canvas that takes a hit at the point.
    [[nodiscard]] static base::Handle<Graphic> HitAt(Vector2 screenPoint);

    static void Reflect(base::TypeBuilder<Raycaster>& type);
};

}  // namespace engine::ui
