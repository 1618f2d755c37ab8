/*
 * Registers the download widgets for reflection and binds the full-screen button to a handler that
 * derived screens override.
 */
#include "scenes/download/assets_base.h"

#include "base/reflection/type_builder.h"

namespace lumbra {

void AssetsBase::Reflect(base::TypeBuilder<AssetsBase>& type) { ReflectWidgets(type.Base<Component>()); }

void AssetsBase::Initialize() { _clicks.Add(fullScreenButton, Bind<&AssetsBase::OnClickFullScreen>(this)); }

}  // namespace lumbra
