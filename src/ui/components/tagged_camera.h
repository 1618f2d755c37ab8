#pragma once

#include <string_view>

#include "engine/media/camera.h"
#include "engine/scene/scenes.h"

namespace lumbra {

/// The camera of the first active object with that tag. Absent for an empty tag.
[[nodiscard]] inline base::Handle<engine::Camera> TaggedCamera(std::string_view tag) {
    const auto tagged = tag.empty() ? nullptr : engine::Scenes::FindObjectWithTag(tag);
    return tagged ? tagged->FindComponent<engine::Camera>() : nullptr;
}

}  // namespace lumbra
