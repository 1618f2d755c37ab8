#pragma once

#include <string>
#include <string_view>

namespace lumbra {

/// The name under which a bundle is stored: the lower-case hex MD5 of its lower-cased path. Any thread.
[[nodiscard]] std::string BundleFileName(std::string_view bundlePath);

/// The asset-path map that lies beside a set of bundles.
inline constexpr const char* kReflectionManifestFile = "reflection_manifest.yaml";

}  // namespace lumbra
