#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assets/messages/message.h"
#include "base/ordered_map.h"

// The messages of "AssetPackage.proto".

namespace lumbra::Framework::Vcs {

enum class Option : uint32_t { Must = 0, Opt = 1 };

/// One file of a package.
struct Asset : Message<Asset> {
    /// Greater for a newer file.
    uint32_t VersionCode = 0;
    /// In lower case.
    std::string Md5;
    uint32_t Size = 0;
    /// A value of `Option`.
    uint32_t Options = 0;
};

struct AssetWithNameAndSize : Message<AssetWithNameAndSize> {
    std::string Name;
    float Size = 0;
    std::optional<Vcs::Asset> Asset;
};

struct AssetFullInfo : Message<AssetFullInfo> {
    std::string Pkg;
    std::string Name;
    std::optional<Vcs::Asset> Asset;
};

struct AssetFullInfoList : Message<AssetFullInfoList> {
    std::vector<AssetFullInfo> Assets;
};

struct Package : Message<Package> {
    uint32_t VersionCode = 0;
    /// By the file's path inside the package folder. The mirrors choose these names: check them before writing.
    base::OrderedMap<std::string, Asset> Assets;
};

/// The package database.
struct Packages : Message<Packages> {
    base::OrderedMap<std::string, Package> Pkgs;
};

namespace AssetPackageReflection {
[[nodiscard]] const google::protobuf::FileDescriptor& Descriptor();
}

}  // namespace lumbra::Framework::Vcs
