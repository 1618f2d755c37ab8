/*
 * Registers the lower library's types first and then this library's group by group, leaving the
 * details of each group to its own function; only `Extractor` is registered here directly.
 */
#include "assets/register_types.h"

#include "assets/loading/on_demand_asset_downloader.h"
#include "assets/localization/localization_types.h"
#include "assets/packages/extractor.h"
#include "assets/sprites/sprite_components.h"
#include "assets/text_tables/language_components.h"
#include "base/reflection/type_builder.h"
#include "framework/register_types.h"

namespace lumbra {

void RegisterAssetTypes() {
    RegisterFrameworkTypes();
    OnDemandAssetDownloader::RegisterTypes();
    EasyLocalization::RegisterLocalizationTypes();
    RegisterLanguageComponents();
    Framework::Asset::RegisterSpriteComponents();
    base::Register<Extractor>("Extractor");
}

}  // namespace lumbra
