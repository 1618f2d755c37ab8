/*
 * Describes the child pool for reflection and registers it, with both child lists, under fixed
 * string names.
 */
#include "base/reflection/type_builder.h"
#include "ui/children/auto_child_list.h"
#include "ui/children/child_manager.h"
#include "ui/widget_types.h"

namespace lumbra {

using base::Register;
using base::TypeBuilder;

// The pool's template is registered without the trailing underscore, which the member needs
// because the bare word is a C++ keyword. New, Free and FreeAll are not registered here.
void UtilityLibs::ChildManager::Reflect(TypeBuilder<ChildManager>& type) {
    type.Base<engine::Component>()
        .Field<&ChildManager::template_>("template")
        .Field<&ChildManager::childrenRoot>("childrenRoot")
        .Field<&ChildManager::children>("children")
        .Field<&ChildManager::frees>("frees")
        .Field<&ChildManager::poolSize>("poolSize")
        .Field<&ChildManager::initPoolWhenStart>("initPoolWhenStart")
        .Method<&ChildManager::DestroyAll>("DestroyAll")
        .Method<&ChildManager::Open>("Open")
        .Method<&ChildManager::Close>("Close");
}

void RegisterChildListTypes() {
    Register<UtilityLibs::ChildManager>("UtilityLibs.ChildManager");
    // Each instantiation of the list template is a type of its own and needs its own registration.
    Register<UtilityLibs::AutoImageChildList>("UtilityLibs.AutoImageChildList");
    Register<UtilityLibs::AutoTextChildList>("UtilityLibs.AutoTextChildList");
}

}  // namespace lumbra
