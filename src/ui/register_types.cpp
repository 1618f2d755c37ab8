#include "ui/register_types.h"

#include "framework/register_types.h"
#include "ui/widget_types.h"

namespace lumbra {

void RegisterUiTypes() {
    RegisterFrameworkTypes();
    RegisterChildListTypes();
    RegisterDialogueTypes();
    RegisterGestureTypes();
    RegisterHudTypes();
    RegisterMeshEffectTypes();
    RegisterSmallComponentTypes();
}

}  // namespace lumbra
