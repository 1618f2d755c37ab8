/*
 * Makes two HUD components reachable by name through the reflection table. Each Reflect pairs
 * strings with pointers to its class's members, and RegisterHudTypes enters the classes under
 * their full dotted names.
 */
#include "base/reflection/type_builder.h"
#include "ui/hud/hud_manager.h"
#include "ui/widget_types.h"

namespace lumbra {

using base::Register;
using base::TypeBuilder;

// The strings stand apart from the C++ names: renaming a member in code leaves its reflected name
// as it was until the string is changed too. Code that looks a member up has to use the string's
// exact spelling, "Offest" included.
void UtilityLibs::UI::Hud::Reflect(TypeBuilder<Hud>& type) {
    type.Base<engine::Component>()
        .Field<&Hud::Canvas>("Canvas")
        .Field<&Hud::MainCamera>("MainCamera")
        .Field<&Hud::cameraTag>("cameraTag")
        .Field<&Hud::UICamera>("UICamera")
        .Field<&Hud::UICameraTag>("UICameraTag")
        .Field<&Hud::Target>("Target")
        .Field<&Hud::Follower>("Follower")
        .Field<&Hud::Offest>("Offest")
        .Field<&Hud::UpdateRate>("UpdateRate")
        .Field<&Hud::UpdateOnce>("UpdateOnce")
        .Field<&Hud::FollowTargetActivity>("FollowTargetActivity")
        .Field<&Hud::FollowTargetActivityList>("FollowTargetActivityList")
        .Field<&Hud::BrokeAnimation>("BrokeAnimation")
        .Method<&Hud::Show>("Show")
        .Method<&Hud::Hide>("Hide")
        .Method<&Hud::Down>("Down")
        .Method<&Hud::Normal>("Normal");
}

void UtilityLibs::UI::HudManager::Reflect(TypeBuilder<HudManager>& type) {
    type.Base<engine::Component>()
        .Field<&HudManager::HudTemplate>("HudTemplate")
        .Field<&HudManager::HudMonsterTemplate>("HudMonsterTemplate")
        .Field<&HudManager::HudRoot>("HudRoot");
}

void RegisterHudTypes() {
    Register<UtilityLibs::UI::Hud>("UtilityLibs.UI.Hud");
    Register<UtilityLibs::UI::HudManager>("UtilityLibs.UI.HudManager");
}

}  // namespace lumbra
