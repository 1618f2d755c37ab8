#pragma once

#include <optional>
#include <string>

#include "engine/scene/scenes.h"
#include "framework/error.h"
#include "framework/vocabulary.h"

namespace lumbra {

/// Has the engine load a scene, and makes it the active one if it is called `activeName`, in any letter case.
/// A failure is logged and returned.
Task<std::optional<Error>> OpenScene(std::string scenePath, engine::LoadMode mode,
                                     std::optional<std::string> activeName = std::nullopt);

[[nodiscard]] Error SceneLoadError(const std::string& scene, const std::exception& cause);

}  // namespace lumbra
