#include "ui/register_types.h"

#include "framework/register_types.h"
#include "ui/widget_types.h"

namespace lumbra {

void RegisterUiTypes() {
    RegisterFrameworkTypes();
    RegisterDialogueTypes();
    RegisterMeshEffectTypes();
    RegisterSmallComponentTypes();
}

}  // namespace lumbra
