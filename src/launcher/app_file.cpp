#include "launcher/app_file.h"

#include "base/files/files.h"
#include "engine/application.h"
#include "engine/net/url.h"
#include "framework/files/unix_path.h"

namespace lumbra {

AppFile AppFile::Locate(std::string_view relativePath) {
    std::string installed = UnixPath::Combine(engine::Application::DataFolder(), relativePath);
    if (base::FileExists(installed)) return {std::move(installed), true};
    return {UnixPath::Combine(engine::Application::BuiltinFolder(), relativePath), false};
}

std::string AppFile::Url() const { return engine::net::UrlOfPath(path); }

}  // namespace lumbra
