#include "engine/scene/built_in_scenes.h"

#include "base/files/files.h"
#include "base/files/paths.h"
#include "engine/application.h"
#include "engine/assets/resources.h"
#include "engine/data/data_file.h"

namespace engine {

std::optional<SceneSource> FindBuiltInScene(const std::string& name) {
    if (!base::IsInsideFolder(name)) return std::nullopt;
    const std::string path = base::JoinPath(Application::BuiltinFolder(), "scenes", name + ".yaml");
    if (!base::FileExists(path)) return std::nullopt;
    return SceneSource{base::StemOf(path),
                       [path] { return ReadScene({path, base::ReadTextFile(path), &Resources::Resolve}); }};
}

}  // namespace engine
