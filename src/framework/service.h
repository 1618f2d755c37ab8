#pragma once

#include "base/handle.h"
#include "engine/loop/console.h"

namespace lumbra {

/// Makes `component` the one that a service's static operations reach. A second one is reported, and replaces it.
template <class T>
void RegisterService(base::Handle<T>& instance, T& component) {
    engine::Console::Assert(!instance,
                            "The service already has an instance, and is taken over by " + component.ToString());
    instance = &component;
}

}  // namespace lumbra
