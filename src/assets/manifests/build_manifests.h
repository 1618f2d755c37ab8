#pragma once

#include "assets/manifests/assets_manifest.h"

namespace lumbra::BuildTool {

/// The bundles of a build, by name.
struct AssetBundlesManifest {
    struct AssetBundleInfo {
        Text Variant;
        List<std::string> Assets{std::in_place};
        List<std::string> Dependencies{std::in_place};
    };

    Map<std::optional<AssetBundleInfo>> AssetBundles{std::in_place};

    [[nodiscard]] static Loaded<AssetBundlesManifest> Load(const std::string& filename);
    [[nodiscard]] static Loaded<AssetBundlesManifest> StringConvert(const std::string& yaml);
    [[nodiscard]] static std::optional<Error> Save(const std::string& filename, const AssetBundlesManifest& manifest);
};

/// The bundles that have been built already, with their asset maps.
struct AlreadyAssetBundlesManifest {
    struct AlreadyAssetBundleInfo {
        Text name;
        Map<std::string> Assets{std::in_place};
    };

    Map<AlreadyAssetBundleInfo> AssetBundles{std::in_place};

    [[nodiscard]] static Loaded<AlreadyAssetBundlesManifest> Load(const std::string& filename);
    [[nodiscard]] static std::optional<Error> Save(const std::string& filename,
                                                   const AlreadyAssetBundlesManifest& manifest);
};

/// The asset map of each package. Saving makes no folder.
struct PackagesManifest {
    Map<AssetsManifest> Packages{std::in_place};

    [[nodiscard]] static Loaded<PackagesManifest> Load(const std::string& filename);
    [[nodiscard]] static std::optional<Error> Save(const std::string& filename, const PackagesManifest& manifest);
};

/// Whether each package is to be uploaded. Saving makes no folder.
struct UploadManifest {
    Map<bool> Packages{std::in_place};

    [[nodiscard]] static Loaded<UploadManifest> Load(const std::string& filename);
    [[nodiscard]] static std::optional<Error> Save(const std::string& filename, const UploadManifest& manifest);
};

}  // namespace lumbra::BuildTool
