/*
 * Wires a popup whose items open numbered store menu pages through the Android SDK bridge.
 * OpenMenuItem shows the popup and the close button hides it; an item click passes its number on
 * when the release platform is DMM, and otherwise does nothing.
 */
#include "scenes/dialogs/dmm_menu_item_controller.h"

#include "base/reflection/type_builder.h"
#include "channels/android/u8_sdk_interface.h"
#include "launcher/game.h"

namespace lumbra {
namespace {

void OpenStoreMenu(int menuId) {
    if (Game::instance->platform == ReleasePlatform::DMM) U8SdkInterface::OpenAndroidMeMenuItem(menuId);
}

}  // namespace

void DmmMenuItemController::Reflect(base::TypeBuilder<DmmMenuItemController>& type) {
    type.Base<Component>()
        .Field<&Popup::popupCanvas>("popupCanvas")
        .Field<&Popup::popupRaycaster>("popupRaycaster")
        .Field<&DmmMenuItemController::closeBtn>("closeBtn", base::kSerialized)
        .Field<&DmmMenuItemController::menuitem1>("menuitem1", base::kSerialized)
        .Field<&DmmMenuItemController::menuitem2>("menuitem2", base::kSerialized)
        .Field<&DmmMenuItemController::menuitem3>("menuitem3", base::kSerialized)
        .Field<&DmmMenuItemController::menuitem4>("menuitem4", base::kSerialized)
        .Method<&DmmMenuItemController::OpenMenuItem>("OpenMenuItem");
}

void DmmMenuItemController::OnStart() {
    _clicks.Add(closeBtn, Bind(this, [this] { SetPopupVisible(false); }));
    int menuId = 0;
    for (const auto& item : {menuitem1, menuitem2, menuitem3, menuitem4}) {
        // The number is captured by value, so menuitem1 keeps 1 and menuitem4 keeps 4. It goes up
        // even for an absent button: without menuitem2, menuitem3 still opens page 3.
        _clicks.Add(item, Bind(this, [id = ++menuId] { OpenStoreMenu(id); }));
    }
}

}  // namespace lumbra
