/*
 * Creates HUD elements under HudRoot, either from one of two templates or by adding the component
 * to an existing object. Both ways return a handle with an optional error, and each failure goes
 * through Failed, which logs the message and pairs it with a null handle.
 */
#include "ui/hud/hud_manager.h"

#include "base/text/format.h"
#include "engine/loop/console.h"
#include "engine/scene/instantiate.h"

namespace lumbra::UtilityLibs::UI {
namespace {

using base::Format;
using base::Handle;

Fallible<Handle<Hud>> Failed(std::string message) {
    // Logged first, since the next line moves the text away.
    engine::Console::Error(message);
    return {nullptr, Error(std::move(message))};
}

}  // namespace

// Before this has run, HudRoot is null unless it was set from outside.
void HudManager::OnStart() {
    if (!HudRoot) HudRoot = FindComponent<engine::ui::RectangleTransform>();
}

Fallible<Handle<Hud>> HudManager::CreateHud(bool player) {
    const auto instance = engine::Instantiate(player ? HudTemplate : HudMonsterTemplate, HudRoot);
    if (!instance) {
        return Failed(Format("SceneObject.Instantiate failed! HudTemplate={0}, HudRoot={1}", HudTemplate, HudRoot));
    }
    const auto hud = instance->FindComponent<Hud>();
    if (!hud) return Failed(Format("GetComponent 'Hud' failed! HudTemplate={0}, HudRoot={1}", HudTemplate, HudRoot));
    return {hud, std::nullopt};
}

Fallible<Handle<Hud>> HudManager::CreateHud(const Handle<engine::SceneObject>& sceneObject) {
    if (!sceneObject) return Failed("sceneObject can not be null value!");
    const auto hud = sceneObject->AddComponent<Hud>();
    if (!hud) return Failed(Format("AddComponent failed! sceneObject={0}", sceneObject));
    // Moved only after the component was added, so a failed add leaves the object under its old
    // parent.
    sceneObject->GetTransform().SetParent(HudRoot, engine::Keep::World);
    return {hud, std::nullopt};
}

}  // namespace lumbra::UtilityLibs::UI
