#include "installers/download_utility.h"

#include <algorithm>

#include "assets/messages/asset_package.h"
#include "base/crypto/digest.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/text/escape.h"
#include "engine/platform/preferences.h"
#include "framework/files/unix_path.h"
#include "launcher/game.h"
#include "patch/records/download_records.h"

namespace lumbra {
namespace {

using Framework::Vcs::Asset;
using Framework::Vcs::AssetFullInfo;
using Framework::Vcs::Packages;

template <class T>
const T* Find(const base::OrderedMap<std::string, T>& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

bool IsObsolete(const Packages* local, const std::string& pkgName, const std::string& name, const Asset& remote) {
    const auto* package = local ? Find(local->Pkgs, pkgName) : nullptr;
    const Asset* installed = package ? Find(package->Assets, name) : nullptr;
    return !installed || installed->Md5 != remote.Md5;
}

AssetFullInfo Describe(const std::string& pkgName, const std::string& name, const Asset& asset) {
    return {{}, pkgName, name, asset};
}

uint64_t ObsoleteSize(const Packages* local, const Packages* remote, bool requiredOnly) {
    if (!remote) return 0;
    uint64_t size = 0;
    for (const auto& [pkgName, package] : remote->Pkgs) {
        for (const auto& [name, asset] : package.Assets) {
            const bool required = DownloadUtility::IsSet(asset.Options, DownloadUtility::AssetInformation::IsRequired);
            if ((required || !requiredOnly) && IsObsolete(local, pkgName, name, asset)) size += asset.Size;
        }
    }
    return size;
}

std::string InSearchFolder(std::string_view name) {
    return UnixPath::Combine(Game::assetConfiguration().searchPath, name);
}

}  // namespace

float DownloadUtility::ToKb(uint64_t bytes) { return std::max(1.0F, static_cast<float>(bytes) / Kb); }

std::string DownloadUtility::ToSmartSize(uint64_t bytes) { return PatchDownloader::FormatBytes(bytes); }

std::string DownloadUtility::FormatAnalysisFileSize(int64_t bytes) {
    return bytes < 0 ? base::Format("{0}B", bytes) : ToSmartSize(static_cast<uint64_t>(bytes));
}

std::optional<std::string> DownloadUtility::Unescape(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return base::Unescape(text, base::BadEscapes::Keep);
}

std::string DownloadUtility::GetRemotePackagesFile() { return InSearchFolder(Game::runtimeConfiguration()->dbFile); }

std::string DownloadUtility::GetLocalPackagesFile() { return InSearchFolder("tmp"); }

void DownloadUtility::WriteLocalPackagesFile(const Packages& packages) {
    base::ReplaceFile(GetLocalPackagesFile(), packages.ToByteArray());
}

Packages DownloadUtility::LoadPackages(const std::string& path) {
    if (!base::FileExists(path)) base::WriteFile(path, "");
    return Packages::Parser.ParseFrom(base::ReadFile(path));
}

Packages DownloadUtility::LoadLocalDb() { return LoadPackages(GetLocalPackagesFile()); }

Packages DownloadUtility::LoadRemoteDb() { return LoadPackages(GetRemotePackagesFile()); }

uint64_t DownloadUtility::GetNewestMinSize(const Packages* local, const Packages* remote) {
    return ObsoleteSize(local, remote, true);
}

uint64_t DownloadUtility::GetNewestMaxSize(const Packages* local, const Packages* remote) {
    return ObsoleteSize(local, remote, false);
}

std::optional<std::vector<AssetFullInfo>> DownloadUtility::GetNewestAssetFullInfo(
    const Packages* local, const Packages* remote, const std::set<std::string>& bundles) {
    if (!remote || bundles.empty()) return std::nullopt;
    std::vector<AssetFullInfo> list;
    for (const std::string& name : bundles) {
        for (const auto& [pkgName, package] : remote->Pkgs) {
            const Asset* asset = Find(package.Assets, name);
            if (asset && IsObsolete(local, pkgName, name, *asset)) list.push_back(Describe(pkgName, name, *asset));
        }
    }
    return list;
}

void DownloadUtility::GetObsoletePackageAssets(const Packages* local, const Packages* remote,
                                               const std::string& pkgName, std::vector<AssetFullInfo>& list) {
    const auto* package = remote ? Find(remote->Pkgs, pkgName) : nullptr;
    if (!package) return;
    for (const auto& [name, asset] : package->Assets) {
        if (IsObsolete(local, pkgName, name, asset)) list.push_back(Describe(pkgName, name, asset));
    }
}

std::vector<std::string> DownloadUtility::GetAllDownloadAssetsFiles(const std::string& path) {
    std::vector<std::string> files = base::ListFiles(path);
    for (std::string& file : files) file = base::FileNameOf(file);
    return files;
}

std::string DownloadUtility::GetFileMd5Hash(const std::string& file) { return base::Md5HexOfFile(file); }

bool DownloadUtility::SetBoolPlayerSetting(const std::string& key, bool value) {
    engine::Preferences::SetInt(key, value ? 1 : 0);
    return value;
}

bool DownloadUtility::GetBoolPlayerSetting(const std::string& key, bool /*defaultValue*/) {
    return engine::Preferences::GetInt(key) == 1;
}

}  // namespace lumbra
