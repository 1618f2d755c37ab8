/*
 * Registers the scene classes with the reflection system under string names and connects reports
 * of damaged bundles to `HandOver`. `RegisterSceneTypes` is the one entry point: it registers the
 * installers' types first, then the dialogs, the download scene and the splash.
 */
#include "scenes/register_types.h"

#include "assets/loading/damaged_bundles.h"
#include "base/reflection/type_builder.h"
#include "installers/register_types.h"
#include "scenes/dialogs/animated_button.h"
#include "scenes/dialogs/dmm_menu_item_controller.h"
#include "scenes/dialogs/init_update_controller.h"
#include "scenes/dialogs/user_private_controller.h"
#include "scenes/download/assets_base.h"
#include "scenes/download/assets_controller.h"
#include "scenes/download/hand_over.h"
#include "scenes/layout/download_expansion.h"
#include "scenes/layout/open_assets_controller.h"
#include "scenes/splash/splash.h"

namespace lumbra {
namespace {

void RegisterDialogs() {
    // The string is given separately from the C++ name, so renaming a class does not rename its
    // registration.
    base::Register<AnimatedButton>("AnimatedButton");
    base::Register<InitUpdateBase>("InitUpdateBase");
    base::Register<InitUpdateController>("InitUpdateController");
    base::Register<UserPrivateBase>("UserPrivateBase");
    base::Register<UserPrivateController>("UserPrivateController");
    base::Register<DmmMenuItemController>("DmmMenuItemController");
}

void RegisterDownloadScene() {
    base::Register<SafeUIComponent>("SafeUIComponent");
    // A nested type is registered with its outer class in front, joined by a dot.
    base::Register<AssetsController::BackgroundSlide>("AssetsController.BackgroundSlide");
    base::Register<AssetsController>("AssetsController");
    base::Register<AssetsBase>("AssetsBase");
    base::Register<OpenAssetsController>("OpenAssetsController");
    base::Register<DownloadExpansion>("DownloadExpansion");
    // Not a type but a callback, set here so that it is in place once registration is over. It is
    // passed as a plain function address, with no object bound to it.
    DamagedBundles::SetListener(&HandOver::DistrustBundle);
}

}  // namespace

void RegisterSceneTypes() {
    RegisterInstallerTypes();
    RegisterDialogs();
    RegisterDownloadScene();
    base::Register<Splash>("Splash");
}

}  // namespace lumbra
