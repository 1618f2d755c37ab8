#pragma once

#include <string>
#include <string_view>

#include "assets/manifests/patch_manifests.h"
#include "engine/platform/settings.h"
#include "patch/transfer/write.h"

// What the installers agree on: where patch files lie on a mirror, and how they are checked and recorded.

namespace lumbra {

using PatchEntry = BuildTool::PatchVersionAssetsManifest::PatchVersionAssetsManifestInfo;

/// A mirror that sends nothing for so many seconds has failed. There is no limit on a whole transfer.
inline engine::Setting<double> installerIdleTimeout{"installers.idleTimeoutSeconds", 60};

/// The folder of a mirror that holds this platform's patches.
[[nodiscard]] std::string PatchesUrl(std::string_view mirror);
[[nodiscard]] std::string PatchFileUrl(std::string_view mirror, const PatchEntry& entry);

/// The local asset manifest below the data folder or the built-in one.
[[nodiscard]] std::string LocalAssetManifestPath(std::string_view root);

/// Refuses a body that does not have the entry's hash, if that is an MD5 digest.
[[nodiscard]] PatchDownloader::WriteOptions CheckedByHash(const PatchEntry& entry);

/// Replaces an earlier record of that name.
void RecordInstalled(BuildTool::LocalPatchAssetsManifest& manifest, const PatchEntry& entry);

}  // namespace lumbra
