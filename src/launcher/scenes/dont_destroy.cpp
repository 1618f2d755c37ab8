/*
 * Marks an object at its start to outlive scene loads, and defines the handle through which the
 * other component publishes itself.
 */
#include "launcher/scenes/dont_destroy.h"

#include "engine/scene/scenes.h"

namespace lumbra {

void DontDestroy::OnStart() { engine::Scenes::KeepAcrossLoads(Owner()); }

base::Handle<DontDestroyObjectInstance> DontDestroyObjectInstance::instance;

}  // namespace lumbra
