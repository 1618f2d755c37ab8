#pragma once

#include "engine/ui/graphic.h"
#include "ui/mesh/extents.h"

namespace lumbra::Framework::UI {

/// Shrinks a graphic to a centred area and fills the rest of its rectangle with a transparent frame.
/// The rectangle and the area are read when the effect is enabled.
class VisibleArea : public engine::ui::MeshEffect {
public:
    float width = 0;
    float height = 0;

    void ModifyMesh(engine::ui::Mesh& mesh) override;

    static void Reflect(base::TypeBuilder<VisibleArea>& type);

protected:
    void OnEnable() override;

private:
    Extents _rectangle;
    float _paddingHorizontal = 0;
    float _paddingVertical = 0;
};

}  // namespace lumbra::Framework::UI
