#pragma once

#include <string>
#include <vector>

#include "engine/media/animation.h"
#include "engine/media/camera.h"
#include "engine/ui/canvas.h"

namespace lumbra::UtilityLibs::UI {

/// A UI element that stays over an object of the world, such as a name plate. It keeps following in real time.
///
/// It lands on its target when its follower's parent is the canvas's rectangle, or is aligned with that.
class Hud : public engine::Component {
public:
    /// The nearest above, unless set.
    base::Handle<engine::ui::Canvas> Canvas;
    /// Sees the target: the camera with `cameraTag`, else this one, else the main camera.
    base::Handle<engine::Camera> MainCamera;
    std::string cameraTag;
    /// Draws the canvas: this one, else the one with `UICameraTag`. Absent for a canvas over the screen.
    base::Handle<engine::Camera> UICamera;
    std::string UICameraTag;
    base::Handle<engine::Transform> Target;
    /// What is moved: the first rectangle on or below this object, unless set.
    base::Handle<engine::ui::RectangleTransform> Follower;
    /// For the element's users; the element itself does not apply it.
    engine::Vector3 Offest;
    /// Seconds between two updates.
    float UpdateRate = 0;
    /// Places the element only at its start.
    bool UpdateOnce = false;
    /// Shows and hides the objects of the list with the target.
    bool FollowTargetActivity = false;
    std::vector<base::Handle<engine::SceneObject>> FollowTargetActivityList;
    /// Has the state "BrokenShow".
    base::Handle<engine::Animation> BrokeAnimation;

    [[nodiscard]] base::Handle<engine::Transform> TargetM() const { return Target; }
    void SetTargetM(base::Handle<engine::Transform> target) { Target = std::move(target); }

    void Show() { Owner().SetActive(true); }
    void Hide() { Owner().SetActive(false); }
    /// Play "BrokenShow" forward and backward.
    void Down() { PlayBroken(1); }
    void Normal() { PlayBroken(-1); }

    static void Reflect(base::TypeBuilder<Hud>& type);

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnLateUpdate() override;

private:
    void UpdatePosition();
    void UpdateState();
    void PlayBroken(float speed);

    double _nextUpdateTime = 0;
};

}  // namespace lumbra::UtilityLibs::UI
