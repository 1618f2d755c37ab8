#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/data_file.h"

namespace engine {

/// How one type of asset is made from the bytes of a bundle's entry or of a built-in file.
struct AssetKind {
    const base::TypeInfo* type = nullptr;
    /// The endings of its source files, such as ".png".
    std::vector<std::string> extensions;
    /// Throws for bytes that it cannot use. The caller names the asset.
    Handle<Object> (*decode)(const DataFile& file) = nullptr;
};

/// The ending of the files that hold an asset's reflected fields, and name its type under the key "type".
inline constexpr std::string_view kDataAssetExtension = ".asset.yaml";

/// Adds a kind, or replaces the one of the same type. Main thread only, like the rest of the table.
void RegisterAssetKind(AssetKind kind);
[[nodiscard]] const std::vector<AssetKind>& AssetKinds();

/// Makes the asset `name` of that type. A type without a kind is read as a data asset.
/// A failure goes to the console and gives nothing.
[[nodiscard]] Handle<Object> DecodeAsset(const std::string& name, const base::TypeInfo& type, const DataFile& file);

/// Enters the assets of this folder into the reflection table and into the table of kinds.
void RegisterAssetTypes();

}  // namespace engine
