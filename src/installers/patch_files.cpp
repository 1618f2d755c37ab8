#include "installers/patch_files.h"

#include "framework/files/unix_path.h"
#include "patch/transfer/fetch.h"

namespace lumbra {

std::string PatchesUrl(std::string_view mirror) {
    return UnixPath::Combine(mirror, UnixPath::GetPlatform(), "Patches");
}

std::string PatchFileUrl(std::string_view mirror, const PatchEntry& entry) {
    return UnixPath::Combine(PatchesUrl(mirror), std::to_string(entry.patchVer), entry.name.value_or(""));
}

std::string LocalAssetManifestPath(std::string_view root) {
    return UnixPath::Combine(root, "Patches", "local_assets_Manifest.yaml");
}

PatchDownloader::WriteOptions CheckedByHash(const PatchEntry& entry) {
    return {.check = PatchDownloader::CheckAgainst({.hash = entry.hash.value_or("")})};
}

void RecordInstalled(BuildTool::LocalPatchAssetsManifest& manifest, const PatchEntry& entry) {
    if (!entry.name) return;
    if (!manifest.Assets) manifest.Assets.emplace();
    (*manifest.Assets)[*entry.name] = {.length = entry.length, .patchVer = entry.patchVer, .hash = entry.hash};
}

}  // namespace lumbra
