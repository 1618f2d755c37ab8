#pragma once

#include "engine/ui/graphic.h"

namespace lumbra::Framework::UI {

/// A graphic that draws nothing but still catches the pointer over its whole rectangle.
class EmptyRaycast : public engine::ui::Graphic {
public:
    static void Reflect(base::TypeBuilder<EmptyRaycast>& type);

protected:
    void OnPopulateMesh(engine::ui::Mesh& mesh) override;
};

}  // namespace lumbra::Framework::UI
