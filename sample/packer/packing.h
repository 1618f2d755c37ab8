#pragma once

#include <string>
#include <string_view>

#include "sources.h"

namespace sample {

/// Writes the app's built-in files, and makes their build settings this process's own: they hold the keys of the
/// module cipher and name the platform.
void PackBuiltin(const std::string& folder, const Sources& sources, std::string_view publicKey, bool quickSplash);

/// Writes the tree for a web server: the remote settings, each version of sample/patch laid over those before it, and
/// the development mirror of the lab scenes. Comes after `PackBuiltin`.
void PackSite(const std::string& folder, const Sources& sources, std::string_view privateKey);

}  // namespace sample
