#include "launcher/download_controller.h"

#include "engine/scene/scenes.h"

namespace lumbra {

base::Handle<engine::Component> IDownloadController::Find() {
    for (const auto& component : engine::Scenes::FindComponents<engine::Component>()) {
        if (dynamic_cast<IDownloadController*>(component.Get())) return component;
    }
    return {};
}

}  // namespace lumbra
