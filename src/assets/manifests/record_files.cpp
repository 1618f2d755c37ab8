/*
 * Gives the manifest records their file operations, as thin wrappers over shared templates. A load
 * reads the file, parses it with yaml::FromText and returns either the record or the reported
 * error, and StringConvert does the same for a text in memory. A save goes through SaveFile, which
 * builds the YAML, runs the folder step chosen for that record and then replaces the file. The
 * records differ here just in their folder step and in the wording of their failure messages.
 */
#include "assets/manifests/record_keys.h"
#include "assets/parent_folder.h"
#include "base/text/format.h"
#include "framework/files/failure.h"
#include "framework/files/unix_directory.h"
#include "framework/files/unix_path.h"

namespace lumbra::BuildTool {
namespace {

using engine::LogType;

/// How the load errors of several records begin.
constexpr const char* kRealLoad = "[RealAssetBundlesManifest::Load] Load";

// `failure` is the start of the message, to which the rest and the filename are added. Reading and
// parsing share one try block, so whichever of them throws, the caller gets an empty record beside
// the error.
template <class Record>
Loaded<Record> LoadFile(const std::string& failure, const std::string& filename) {
    try {
        // The filename doubles as the source name of the parsed document.
        return {yaml::FromText<Record>(filename, base::ReadTextFile(filename)), std::nullopt};
    } catch (const std::exception& error) {
        return {{}, ReportFailure(LogType::Error, failure + " mainifest file failed! filename=" + filename, error)};
    }
}

// Works as LoadFile does, but with no file to name, the source is called "yaml" and a failure
// message carries the whole text.
template <class Record>
Loaded<Record> LoadText(const std::string& failure, const std::string& text) {
    try {
        return {yaml::FromText<Record>("yaml", text), std::nullopt};
    } catch (const std::exception& error) {
        return {{}, ReportFailure(LogType::Error, failure + " mainifest file failed! yaml=" + text, error)};
    }
}

// The tag is free text and need not match the record: three of the saves below pass "AbDetails",
// so go by the filename when reading the console.
std::string SaveFailure(const char* tag, const std::string& filename) {
    return base::Format("[{0}::Save] Save mainifest to file failed! filename={1}", tag, filename);
}

// Adds the number of entries to the message, for example "Pkgs.count=3" for three packages. An
// absent map counts as 0, just like an empty one.
template <class T>
std::string WriteFailure(const char* tag, const std::string& filename, const char* mapName,
                         const std::optional<T>& map) {
    return base::Format("[{0}::Save] Write mainifest to file failed! filename={1}, {2}.count={3}", tag, filename,
                        mapName, map ? map->size() : 0);
}

/// What a save does about the file's folder. An error that it returns is the save's result.
using FolderStep = std::optional<Error> (*)(const std::string& filename);

// Does nothing, so a missing folder is left to ReplaceFile.
std::optional<Error> LeaveFolderToWrite(const std::string& /*filename*/) { return {}; }

// Has no error of its own to return. Whatever RequireParentFolder throws is caught in SaveFile and
// reported with the save's message.
std::optional<Error> RequireFolder(const std::string& filename) {
    RequireParentFolder(filename);
    return {};
}

std::optional<Error> MakeFolder(const std::string& filename) {
    // A path without a folder part needs no folder, so that case ends as a success.
    const std::string folder = UnixPath::GetDirectoryName(filename).value_or("");
    if (folder.empty()) return {};
    return UnixDirectory::CreateDirectoryNotExists(folder).second;
}

// Takes the folder from the full path, while ReplaceFile still receives the name as the caller
// gave it.
std::optional<Error> MakeFolderByFullPath(const std::string& filename) { return MakeFolder(base::FullPath(filename)); }

// The name is logged even when MakeFolder returns an error, and before the file is written, so
// this line in the console does not show that the save succeeded.
std::optional<Error> MakeFolderAndLog(const std::string& filename) {
    auto error = MakeFolder(filename);
    engine::Console::Log(filename);
    return error;
}

// `failure` is taken by value and moved into the report, which is possible because at most one
// report is made per save.
template <class Record>
std::optional<Error> SaveFile(const std::string& filename, const Record& record, FolderStep folderStep,
                              std::string failure) {
    try {
        // The text comes first, so that a record that cannot be turned into YAML touches neither
        // the folder nor the file.
        const std::string text = yaml::ToText(record);
        // An error from the folder step is returned as it is, without `failure`. That message is
        // for exceptions.
        if (auto error = folderStep(filename)) return error;
        base::ReplaceFile(filename, text);
        return {};
    } catch (const std::exception& error) {
        return ReportFailure(LogType::Error, std::move(failure), error);
    }
}

}  // namespace

Loaded<AssetsManifest> AssetsManifest::Load(const std::string& filename) {
    return LoadFile<AssetsManifest>("[AssetsManifest::Load] Load", filename);
}

Loaded<AssetsManifest> AssetsManifest::StringConvert(const std::string& yaml) {
    // StringConvert reports under the Load tag too. In the console, "yaml=" in place of
    // "filename=" tells the two apart.
    return LoadText<AssetsManifest>("[AssetsManifest::Load] Load", yaml);
}

std::optional<Error> AssetsManifest::Save(const std::string& filename, const AssetsManifest& manifest) {
    return SaveFile(filename, manifest, LeaveFolderToWrite, SaveFailure("AssetsManifest", filename));
}

Loaded<AssetBundlesManifest> AssetBundlesManifest::Load(const std::string& filename) {
    return LoadFile<AssetBundlesManifest>("[AssetBundlesManifest::Load] Load", filename);
}

Loaded<AssetBundlesManifest> AssetBundlesManifest::StringConvert(const std::string& yaml) {
    return LoadText<AssetBundlesManifest>("[AssetBundlesManifest::Load] Load", yaml);
}

std::optional<Error> AssetBundlesManifest::Save(const std::string& filename, const AssetBundlesManifest& manifest) {
    return SaveFile(filename, manifest, MakeFolder, SaveFailure("AssetBundlesManifest", filename));
}

// Shares its message start with the loads of the patch lists and of the version pairs, so only the
// filename in the message tells which load failed.
Loaded<AlreadyAssetBundlesManifest> AlreadyAssetBundlesManifest::Load(const std::string& filename) {
    return LoadFile<AlreadyAssetBundlesManifest>(kRealLoad, filename);
}

std::optional<Error> AlreadyAssetBundlesManifest::Save(const std::string& filename,
                                                       const AlreadyAssetBundlesManifest& manifest) {
    return SaveFile(filename, manifest, MakeFolderAndLog, SaveFailure("AbDetails", filename));
}

Loaded<PackagesManifest> PackagesManifest::Load(const std::string& filename) {
    return LoadFile<PackagesManifest>("[PackagesManifest::Load] Load", filename);
}

std::optional<Error> PackagesManifest::Save(const std::string& filename, const PackagesManifest& manifest) {
    // The failure message, count included, is built before the save starts, so it describes the
    // manifest as it was passed in.
    return SaveFile(filename, manifest, RequireFolder,
                    WriteFailure("PackagesManifest", filename, "Pkgs", manifest.Packages));
}

Loaded<UploadManifest> UploadManifest::Load(const std::string& filename) {
    return LoadFile<UploadManifest>("[UploadManifest::Load] Load", filename);
}

std::optional<Error> UploadManifest::Save(const std::string& filename, const UploadManifest& manifest) {
    return SaveFile(filename, manifest, RequireFolder,
                    WriteFailure("UploadManifest", filename, "Pkgs", manifest.Packages));
}

Loaded<LocalPatchAssetsManifest> LocalPatchAssetsManifest::Load(const std::string& filename) {
    return LoadFile<LocalPatchAssetsManifest>(kRealLoad, filename);
}

Loaded<LocalPatchAssetsManifest> LocalPatchAssetsManifest::StringConvert(const std::string& yaml) {
    return LoadText<LocalPatchAssetsManifest>(kRealLoad, yaml);
}

std::optional<Error> LocalPatchAssetsManifest::Save(const std::string& filename,
                                                    const LocalPatchAssetsManifest& manifest) {
    return SaveFile(filename, manifest, MakeFolderAndLog, SaveFailure("AbDetails", filename));
}

Loaded<PatchVersionAssetsManifest> PatchVersionAssetsManifest::Load(const std::string& filename) {
    return LoadFile<PatchVersionAssetsManifest>(kRealLoad, filename);
}

Loaded<PatchVersionAssetsManifest> PatchVersionAssetsManifest::StringConvert(const std::string& yaml) {
    return LoadText<PatchVersionAssetsManifest>(kRealLoad, yaml);
}

std::optional<Error> PatchVersionAssetsManifest::Save(const std::string& filename,
                                                      const PatchVersionAssetsManifest& manifest) {
    // Makes the folder as the save of the local patch list does, but without logging the filename.
    return SaveFile(filename, manifest, MakeFolder, SaveFailure("AbDetails", filename));
}

Loaded<VersionsCorrelationManifest> VersionsCorrelationManifest::Load(const std::string& filename) {
    return LoadFile<VersionsCorrelationManifest>(kRealLoad, filename);
}

Loaded<VersionsCorrelationManifest> VersionsCorrelationManifest::StringConvert(const std::string& yaml) {
    return LoadText<VersionsCorrelationManifest>(kRealLoad, yaml);
}

std::optional<Error> VersionsCorrelationManifest::Save(const std::string& filename,
                                                       const VersionsCorrelationManifest& manifest) {
    return SaveFile(filename, manifest, MakeFolderAndLog, SaveFailure("VersionsCorrelationManifest", filename));
}

Loaded<VersionsManifest> VersionsManifest::Load(const std::string& filename) {
    return LoadFile<VersionsManifest>("[VersionsManifest::Load] Read", filename);
}

std::optional<Error> VersionsManifest::Save(const std::string& filename, const VersionsManifest& manifest) {
    // The one save here that resolves the full path before it looks for the folder.
    return SaveFile(filename, manifest, MakeFolderByFullPath,
                    WriteFailure("VersionsManifest", filename, "VersionFileInfos", manifest.VersionFileInfos));
}

}  // namespace lumbra::BuildTool
