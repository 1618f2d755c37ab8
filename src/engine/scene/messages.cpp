/*
 * Calls a registered method by name, choosing among those of that name by the number of parameters
 * alone.
 */
#include "engine/scene/messages.h"

#include "base/reflection/type_info.h"
#include "engine/loop/console.h"

namespace engine {

bool CallByName(Object& receiver, std::string_view method, const base::Value* argument) {
    const auto candidates = base::TypeOfObject(receiver).FindMethods(method);
    const auto call = [&](const base::Values& arguments) {
        for (const base::MethodInfo* candidate : candidates) {
            if (candidate->parameters.size() != arguments.size()) continue;
            Guarded([&] { candidate->Invoke(receiver, arguments); });
            // Counts as called even when the method failed, so an error does not lead to a second
            // attempt without the argument.
            return true;
        }
        return false;
    };
    return (argument && call(base::Values(1, *argument))) || call({});
}

}  // namespace engine
