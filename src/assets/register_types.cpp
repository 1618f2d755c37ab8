#include "assets/register_types.h"

#include "assets/loading/on_demand_asset_downloader.h"
#include "assets/localization/localization_types.h"
#include "framework/register_types.h"

namespace lumbra {

void RegisterAssetTypes() {
    RegisterFrameworkTypes();
    OnDemandAssetDownloader::RegisterTypes();
    EasyLocalization::RegisterLocalizationTypes();
}

}  // namespace lumbra
