#include "assets/loading/scene_opening.h"

#include "assets/loading/logged_error.h"
#include "base/text/strings.h"
#include "engine/async/future.h"

namespace lumbra {

Task<std::optional<Error>> OpenScene(std::string scenePath, engine::LoadMode mode,
                                     std::optional<std::string> activeName) {
    try {
        const Handle<engine::Scene> scene = co_await engine::Scenes::LoadAsync(scenePath, mode);
        if (scene && activeName && base::EqualsIgnoreCase(scene->Name(), *activeName)) engine::Scenes::SetActive(scene);
        co_return std::nullopt;
    } catch (const std::exception& cause) {
        co_return LoggedError(SceneLoadError(scenePath, cause));
    }
}

Error SceneLoadError(const std::string& scene, const std::exception& cause) {
    return "Failed to load scene " + scene + ": " + cause.what();
}

}  // namespace lumbra
