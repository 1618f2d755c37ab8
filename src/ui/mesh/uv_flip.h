#pragma once

#include "engine/ui/graphic.h"

namespace lumbra {

/// Mirrors the texture of a graphic from left to right.
class UVFlip : public engine::ui::MeshEffect {
public:
    void ModifyMesh(engine::ui::Mesh& mesh) override {
        if (!IsActiveAndEnabled()) return;
        for (engine::ui::Vertex& vertex : mesh.vertices) vertex.uv.x = 1 - vertex.uv.x;
    }
};

}  // namespace lumbra
