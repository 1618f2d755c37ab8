#include "engine/register_types.h"

#include "engine/assets/asset_kinds.h"
#include "engine/bundles/bundle_index.h"
#include "engine/math/math_types.h"
#include "engine/media/media_types.h"
#include "engine/scene/scene_types.h"
#include "engine/ui/register_types.h"
#include "engine/ui/text/register_types.h"

namespace engine {

void RegisterTypes() {
    RegisterMathTypes();
    RegisterSceneTypes();
    RegisterAssetTypes();
    RegisterBundleTypes();
    ui::RegisterCanvasTypes();
    ui::RegisterTextTypes();
    RegisterMediaTypes();
}

}  // namespace engine
