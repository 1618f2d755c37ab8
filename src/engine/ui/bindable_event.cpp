/*
 * Calls the methods that scene data names, looking each up on its target's runtime type at every
 * raise.
 */
#include "engine/ui/bindable_event.h"

#include "base/reflection/type_info.h"
#include "engine/loop/console.h"

namespace engine::ui {

// Holds its own copy of the list, so a called method may change or destroy the event while the
// loop goes on.
void BoundCalls::Run(std::vector<BoundCall> calls, const std::vector<base::Value>& arguments) {
    for (const BoundCall& call : calls) {
        if (!call.target) continue;
        const base::MethodInfo* method = base::TypeOfObject(*call.target).FindMethod(call.method);
        if (!method) {
            Console::Error(call.target->ToString() + " has no method '" + call.method + "' to bind an event to");
        } else if (method->parameters.empty()) {
            method->Invoke(call.target);
        } else {
            method->Invoke(call.target, call.argument.IsAbsent() ? arguments : base::Values{call.argument});
        }
    }
}

}  // namespace engine::ui
