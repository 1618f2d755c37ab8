#include "framework/ui/empty_raycast.h"

#include "base/reflection/type_builder.h"

namespace lumbra::Framework::UI {

void EmptyRaycast::OnPopulateMesh(engine::ui::Mesh& mesh) { mesh.Clear(); }

void EmptyRaycast::Reflect(base::TypeBuilder<EmptyRaycast>& type) { type.Base<Graphic>(); }

}  // namespace lumbra::Framework::UI
