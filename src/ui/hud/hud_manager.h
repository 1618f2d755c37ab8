#pragma once

#include "framework/error.h"
#include "ui/hud/hud.h"

namespace lumbra::UtilityLibs::UI {

/// Makes HUD elements under one root. Errors are returned, and written to the console too.
class HudManager : public engine::Component {
public:
    /// The templates for the player and for monsters.
    base::Handle<engine::SceneObject> HudTemplate;
    base::Handle<engine::SceneObject> HudMonsterTemplate;
    /// The manager's own rectangle, unless set.
    base::Handle<engine::ui::RectangleTransform> HudRoot;

    Fallible<base::Handle<Hud>> CreateHud(bool player);
    /// Makes an element of `sceneObject`, which moves under the root and keeps its place in the world.
    Fallible<base::Handle<Hud>> CreateHud(const base::Handle<engine::SceneObject>& sceneObject);
    /// Without this, a pointer would pass for `player`.
    Fallible<base::Handle<Hud>> CreateHud(engine::SceneObject* sceneObject) {
        return CreateHud(base::Handle(sceneObject));
    }

    static void Reflect(base::TypeBuilder<HudManager>& type);

protected:
    void OnStart() override;
};

}  // namespace lumbra::UtilityLibs::UI
