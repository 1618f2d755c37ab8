/*
 * Enters the asset types and then each group of UI types, by calling one registration function for
 * each group.
 */
#include "ui/register_types.h"

#include "assets/register_types.h"
#include "ui/widget_types.h"

namespace lumbra {

void RegisterUiTypes() {
    RegisterAssetTypes();
    RegisterChildListTypes();
    RegisterDialogueTypes();
    RegisterEffectTypes();
    RegisterGestureTypes();
    RegisterHudTypes();
    RegisterMeshEffectTypes();
    RegisterScreenTypes();
    RegisterSmallComponentTypes();
}

}  // namespace lumbra
