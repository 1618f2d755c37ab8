#include "engine/register_types.h"

#include "engine/math/math_types.h"
#include "engine/scene/scene_types.h"

namespace engine {

void RegisterTypes() {
    RegisterMathTypes();
    RegisterSceneTypes();
}

}  // namespace engine
