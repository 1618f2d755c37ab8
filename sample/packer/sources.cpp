#include "sources.h"

#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/text/format.h"
#include "base/text/strings.h"
#include "launcher/modules/hybrid_dll_loader.h"

namespace sample {
namespace {

Files PathsBelow(const std::string& folder) {
    Files paths;
    if (!base::FolderExists(folder)) return paths;
    for (const auto& path : base::ListFiles(folder, base::Depth::Recursive))
        paths[path.substr(folder.size() + 1)] = path;
    return paths;
}

Files ReadAll(Files paths) {
    for (auto& [name, content] : paths) content = base::ReadFile(content);
    return paths;
}

}  // namespace

Files Sources::List(const std::string& folder) {
    Files paths = PathsBelow(PathOf(folder));
    paths.merge(PathsBelow(base::JoinPath(PICTURES_FOLDER, folder)));
    return paths;
}

int Sources::Versions() const {
    int versions = 0;
    while (!Version(versions + 1).empty()) ++versions;
    return versions;
}

Files Sources::Version(int version) const {
    Files paths = PathsBelow(base::Format("{0}/{1}", _patch, version));
    paths.merge(PathsBelow(base::Format("{0}/patch/{1}", PICTURES_FOLDER, version)));
    return paths;
}

std::string Sources::PathOf(const std::string& name) { return base::JoinPath(SAMPLE_FOLDER, name); }

Files Sources::Fonts() { return {{"1_text.ttc", TEXT_FONT}, {"2_symbols.ttf", SYMBOL_FONT}}; }

Files Sources::Modules() {
    const auto& names = lumbra::RaRizuVadaziRuntime::HybridDllLoader::HotAssemblyFiles;
    return {{std::string(names[0]), RENDERER_MODULE}, {std::string(names[1]), RUNTIME_MODULE}};
}

Files Sources::Read(const std::string& folder) const {
    Files files = ReadAll(List(folder));
    for (auto& [name, bytes] : files) {
        if (name.ends_with(".yaml") || name.ends_with(".json")) {
            bytes = base::Replace(bytes, "${LINES}", _hosts.site);
            bytes = base::Replace(bytes, "${SITE}", _hosts.First());
            bytes = base::Replace(bytes, "${MIRRORS}", _hosts.MirrorList());
            bytes = base::Replace(bytes, "${PORT}", std::to_string(_hosts.Port()));
            bytes = base::Replace(bytes, "${RESV}", std::to_string(_resv > 0 ? _resv : Versions()));
        }
    }
    return files;
}

Files ReadFolder(const std::string& folder) { return ReadAll(PathsBelow(folder)); }

void WriteFolder(const std::string& folder, const Files& files) {
    for (const auto& [name, bytes] : files) base::WriteFile(base::JoinPath(folder, name), bytes);
}

}  // namespace sample
