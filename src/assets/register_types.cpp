#include "assets/register_types.h"

#include "assets/localization/localization_types.h"
#include "framework/register_types.h"

namespace lumbra {

void RegisterAssetTypes() {
    RegisterFrameworkTypes();
    EasyLocalization::RegisterLocalizationTypes();
}

}  // namespace lumbra
