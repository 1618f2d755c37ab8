#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

/// The manifest asset of a set of bundles: which bundle needs which. Shared by its handles.
class BundleIndex : public Object {
public:
    /// The name of its type, and of its entry in the manifest bundle.
    static constexpr const char* kEntryName = "AssetBundleManifest";

    /// From each bundle's name to those that it needs directly.
    std::map<std::string, std::vector<std::string>> dependencies;

    /// Direct and indirect ones, nearest first, each once, never the bundle itself. Empty for an unknown name.
    [[nodiscard]] std::vector<std::string> AllDependencies(const std::string& bundle) const;

    static void Reflect(base::TypeBuilder<BundleIndex>& type);
};

void RegisterBundleTypes();

}  // namespace engine
