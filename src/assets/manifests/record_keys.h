/*
 * Ties the YAML keys of each record to its fields, through specialisations of kKeys that
 * ForEachField walks for the reader and the writer alike. A field that is not listed is neither
 * written nor accepted when read. The strings are the file format and the member pointers are the
 * code, so a field can be renamed freely, but a changed string makes existing files with the old
 * key fail to load. A specialisation must be declared before the templates are first used with its
 * record.
 */
#pragma once

#include <tuple>

#include "assets/manifests/build_manifests.h"
#include "assets/manifests/patch_manifests.h"
#include "assets/manifests/record_yaml.h"
#include "assets/manifests/versions_manifest.h"

// The keys of every record, for the reader and the writer.

namespace lumbra::BuildTool::yaml {

template <>
inline constexpr auto kKeys<AssetsManifest> = std::tuple{Key{"Assets", &AssetsManifest::Assets}};

using BundleInfo = AssetBundlesManifest::AssetBundleInfo;
// Both lists start out present and empty, so an untouched info is written with `[]` for each,
// while an absent Variant is left out.
template <>
inline constexpr auto kKeys<BundleInfo> =
    std::tuple{Key{"Variant", &BundleInfo::Variant}, Key{"Assets", &BundleInfo::Assets},
               Key{"Dependencies", &BundleInfo::Dependencies}};

// The entries are optional, so a bundle whose value is null is read as an absent info and written
// back as null.
template <>
inline constexpr auto kKeys<AssetBundlesManifest> =
    std::tuple{Key{"AssetBundles", &AssetBundlesManifest::AssetBundles}};

using BuiltBundleInfo = AlreadyAssetBundlesManifest::AlreadyAssetBundleInfo;
// Keys are compared exactly, so case counts: "Name" would be refused here.
template <>
inline constexpr auto kKeys<BuiltBundleInfo> =
    std::tuple{Key{"name", &BuiltBundleInfo::name}, Key{"Assets", &BuiltBundleInfo::Assets}};

template <>
inline constexpr auto kKeys<AlreadyAssetBundlesManifest> =
    std::tuple{Key{"AssetBundles", &AlreadyAssetBundlesManifest::AssetBundles}};

template <>
inline constexpr auto kKeys<PackagesManifest> = std::tuple{Key{"Packages", &PackagesManifest::Packages}};

// Leaving out false applies to fields, not to map entries, so a package set to false keeps its
// line.
template <>
inline constexpr auto kKeys<UploadManifest> = std::tuple{Key{"Packages", &UploadManifest::Packages}};

using InstalledFile = LocalPatchAssetsManifest::LocalAssetsManifestInfo;
// Holds no name, because the key of the map entry is the name. PatchFile sits in lists and has to
// carry its own.
template <>
inline constexpr auto kKeys<InstalledFile> =
    std::tuple{Key{"length", &InstalledFile::length}, Key{"patchVer", &InstalledFile::patchVer},
               Key{"hash", &InstalledFile::hash}};

// Version starts as an empty text, not an absent one, so it is written even when empty, while a
// PatchVer of 0 is left out.
template <>
inline constexpr auto kKeys<LocalPatchAssetsManifest> =
    std::tuple{Key{"Version", &LocalPatchAssetsManifest::Version}, Key{"PatchVer", &LocalPatchAssetsManifest::PatchVer},
               Key{"Assets", &LocalPatchAssetsManifest::Assets}};

using PatchFile = PatchVersionAssetsManifest::PatchVersionAssetsManifestInfo;
template <>
inline constexpr auto kKeys<PatchFile> =
    std::tuple{Key{"name", &PatchFile::name}, Key{"length", &PatchFile::length}, Key{"patchVer", &PatchFile::patchVer},
               Key{"hash", &PatchFile::hash}};

// The list of a language is not optional: a null there is read as an empty list, while a null for
// ExtraAssets itself makes the whole map absent.
template <>
inline constexpr auto kKeys<PatchVersionAssetsManifest> = std::tuple{
    Key{"Version", &PatchVersionAssetsManifest::Version}, Key{"PatchVer", &PatchVersionAssetsManifest::PatchVer},
    Key{"Assets", &PatchVersionAssetsManifest::Assets}, Key{"ExtraAssets", &PatchVersionAssetsManifest::ExtraAssets}};

using VersionPair = VersionsCorrelationManifest::VersionsCorrelationManifestInfo;
template <>
inline constexpr auto kKeys<VersionPair> =
    std::tuple{Key{"version", &VersionPair::version}, Key{"pathVersion", &VersionPair::pathVersion}};

template <>
inline constexpr auto kKeys<VersionsCorrelationManifest> =
    std::tuple{Key{"VersionsCorrelation", &VersionsCorrelationManifest::VersionsCorrelation}};

// The order here sets the order in the written file. Reading accepts the keys in any order.
template <>
inline constexpr auto kKeys<VersionFileInfo> = std::tuple{Key{"BuildVer", &VersionFileInfo::BuildVer},
                                                          Key{"PatchVer", &VersionFileInfo::PatchVer},
                                                          Key{"Path", &VersionFileInfo::Path},
                                                          Key{"Name", &VersionFileInfo::Name},
                                                          Key{"Extension", &VersionFileInfo::Extension},
                                                          Key{"NameWithoutExt", &VersionFileInfo::NameWithoutExt},
                                                          Key{"Hash", &VersionFileInfo::Hash},
                                                          Key{"Length", &VersionFileInfo::Length},
                                                          Key{"Tag", &VersionFileInfo::Tag},
                                                          Key{"CreationTime", &VersionFileInfo::CreationTime},
                                                          Key{"LastAccessTime", &VersionFileInfo::LastAccessTime},
                                                          Key{"LastWriteTime", &VersionFileInfo::LastWriteTime}};

template <>
inline constexpr auto kKeys<VersionsManifest> = std::tuple{
    Key{"Ver", &VersionsManifest::Ver}, Key{"BuildVer", &VersionsManifest::BuildVer},
    Key{"PatchVer", &VersionsManifest::PatchVer}, Key{"VersionFileInfos", &VersionsManifest::VersionFileInfos}};

}  // namespace lumbra::BuildTool::yaml
