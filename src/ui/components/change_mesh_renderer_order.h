#pragma once

#include <vector>

#include "engine/media/renderer.h"

namespace lumbra {

/// Gives some renderers one sorting order when it is created.
class ChangeMeshRendererOrder : public engine::Component {
public:
    std::vector<base::Handle<engine::Renderer>> bgRender;
    int sortingOrder = 0;

    static void Reflect(base::TypeBuilder<ChangeMeshRendererOrder>& type);

protected:
    void OnCreate() override {
        for (const auto& renderer : bgRender) {
            if (renderer) renderer->sortingOrder = sortingOrder;
        }
    }
};

}  // namespace lumbra
