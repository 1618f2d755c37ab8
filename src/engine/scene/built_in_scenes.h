#pragma once

#include "engine/scene/scenes.h"

namespace engine {

/// The provider of the scenes that come with the application: "scenes/NAME.yaml" in its built-in folder.
[[nodiscard]] std::optional<SceneSource> FindBuiltInScene(const std::string& name);

}  // namespace engine
