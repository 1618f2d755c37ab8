#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "patch/records/resource_info.h"

// The patch manifests look like YAML but are read line by line: quotes, escapes and comments mean nothing. Any thread.

namespace lumbra::PatchDownloader {

inline constexpr const char* kRemoteManifestName = "patch_assets_Manifest.yaml";
inline constexpr const char* kLocalManifestName = "local_patch_assets_Manifest.yaml";

/// `Extended` also reads "verRes:", as the patch version, and "platform:".
enum class ManifestKeys : bool { Standard, Extended };

/// Every entry, in file order. A number that does not parse leaves its field as it was.
[[nodiscard]] std::vector<ResourceInfo> ParseManifestText(std::string_view text,
                                                          ManifestKeys keys = ManifestKeys::Standard);

/// The number of a "PatchVer:" line among the first ten, or -1.
[[nodiscard]] int ParseManifestHeader(std::string_view text);

/// Tells a manifest, even one without entries, from an empty answer or a web page.
[[nodiscard]] bool LooksLikeManifest(std::string_view body);

/// The whole file, byte-order mark included. Its header is the highest patch version of the entries.
[[nodiscard]] std::string ManifestText(std::span<const ResourceInfo> entries);

/// 0 without entries.
[[nodiscard]] int HighestPatchVersion(std::span<const ResourceInfo> entries);

}  // namespace lumbra::PatchDownloader
