#pragma once

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace lumbra {

/// False for a component that is gone or whose object is inactive: its routines have ended, and no new one starts.
inline bool CanRunRoutines(const base::Handle<engine::Component>& host) {
    return host && host->Owner().IsActiveInScene();
}

}  // namespace lumbra
