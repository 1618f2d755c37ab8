#include "patch/install/pending_files.h"

#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/text/format.h"
#include "framework/files/unix_path.h"
#include "patch/records/manifest_text.h"

namespace lumbra::PatchDownloader {
namespace {

std::vector<ResourceInfo> EntriesOf(const std::string& path) {
    return base::FileExists(path) ? ParseManifestText(base::ReadTextFile(path)) : std::vector<ResourceInfo>();
}

}  // namespace

PendingFiles::PendingFiles(const std::string& folder) : _path(UnixPath::Combine(folder, kFileName)) {
    if (!base::FileExists(_path)) return;
    // The file is never written empty. If its names are lost, any installed file may have been among them.
    if (!Note(EntriesOf(_path))) Note(EntriesOf(UnixPath::Combine(folder, kLocalManifestName)));
}

bool PendingFiles::ExistIn(const std::string& folder) { return base::FileExists(UnixPath::Combine(folder, kFileName)); }

void PendingFiles::Add(std::span<const ResourceInfo> resources) {
    if (!Note(resources)) return;
    std::string text;
    for (const auto& [name, version] : _versions) {
        text.append("- name: ").append(name).append("\n  patchVer: ");
        base::AppendText(text, version);
        text += '\n';
    }
    base::ReplaceFile(_path, text);
}

void PendingFiles::Clear() {
    base::DeleteFile(_path);
    _versions.clear();
    _caseless.clear();
}

bool PendingFiles::Note(std::span<const ResourceInfo> resources) {
    bool hasChanged = false;
    for (const ResourceInfo& resource : resources) {
        if (!base::IsInsideFolder(resource.name)) continue;
        const auto [place, isNew] = _versions.try_emplace(resource.name, resource.patchVer);
        if (!isNew && place->second >= resource.patchVer) continue;
        place->second = resource.patchVer;
        _caseless.insert(resource.name);
        hasChanged = true;
    }
    return hasChanged;
}

}  // namespace lumbra::PatchDownloader
