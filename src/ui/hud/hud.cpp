/*
 * Keeps a UI rectangle over an object of the world by projecting the target to the screen and from
 * there into the canvas. OnEnable finds the follower and cameras, OnStart finds the canvas and
 * places the element once, and OnLateUpdate repeats this by the real-time clock.
 */
#include "ui/hud/hud.h"

#include "engine/loop/time.h"
#include "ui/components/tagged_camera.h"

namespace lumbra::UtilityLibs::UI {

using engine::Time;
using engine::ui::RectangleTransform;

void Hud::OnEnable() {
    if (!Follower) Follower = Owner().FindComponentBelow<RectangleTransform>();
    if (!MainCamera) MainCamera = engine::Camera::Main();
    if (const auto tagged = TaggedCamera(cameraTag)) MainCamera = tagged;
    if (!UICamera) UICamera = TaggedCamera(UICameraTag);
    _nextUpdateTime = Time::Real() + UpdateRate;
}

void Hud::OnStart() {
    if (!Canvas) Canvas = Owner().FindComponentAbove<engine::ui::Canvas>();
    UpdatePosition();
}

void Hud::OnLateUpdate() {
    // UpdateOnce skips UpdateState as well, so the listed objects then do not follow the target's
    // activity.
    if (UpdateOnce || _nextUpdateTime > Time::Real()) return;
    UpdatePosition();
    UpdateState();
    _nextUpdateTime = Time::Real() + UpdateRate;
}

void Hud::UpdatePosition() {
    if (!Follower || !Target || !MainCamera || !Canvas) return;
    const engine::Vector2 screenPos = MainCamera->WorldToScreen(Target->Position()).XY();
    if (const auto localPos = Canvas->Rectangle().ScreenToLocal(screenPos, UICamera)) {
        Follower->SetLocalPosition(ToVector3(*localPos));
    }
}

void Hud::UpdateState() {
    if (!Target || !FollowTargetActivity) return;
    const bool active = Target->Owner().IsActiveInScene();
    // Works on a copy, because switching an object may run code that changes the list.
    for (const auto& object : std::vector(FollowTargetActivityList)) {
        if (object) object->SetActive(active);
    }
}

void Hud::PlayBroken(float speed) {
    if (!BrokeAnimation) return;
    BrokeAnimation->Play("BrokenShow");
    // The speed stays with the state, so Down has to set 1 again after Normal has set -1.
    if (auto* state = BrokeAnimation->FindState("BrokenShow")) state->speed = speed;
}

}  // namespace lumbra::UtilityLibs::UI
