/*
 * Gives each test private copies of the packed sample's two folders, with the site served by the
 * test's own server, and runs the real player on them as a child process. A test may first alter
 * the site, by settings, signatures or another packing, then calls Play and judges the outcome.
 * The checks compare three views of a run: the files published on the site, the files installed in
 * the data folder, and the requests the server recorded. Manifests and progress records are left
 * out of all three, so that only patch content is compared.
 */
#include "support/system/system_test.h"

#include <algorithm>

#include "base/crypto/digest.h"
#include "base/crypto/encoding.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/json.h"
#include "base/text/format.h"
#include "base/text/strings.h"
#include "launcher/modules/hybrid_dll_loader.h"
#include "launcher/modules/module_file.h"
#include "patch/records/manifest_text.h"
#include "patch/transfer/stream.h"

namespace support {
namespace {

// The sample was packed for a fixed port, while each test's server has its own. Only YAML and JSON
// files have the port replaced; other files are copied byte for byte, since a chance match in them
// would corrupt their content.
void CopyForPort(const std::string& from, const TempFolder& to, int port) {
    for (const std::string& path : base::ListFiles(from, base::Depth::Recursive)) {
        std::string bytes = base::ReadFile(path);
        if (path.ends_with(".yaml") || path.ends_with(".json")) {
            bytes = base::Replace(bytes, ":" PACKED_PORT, base::Concat(":", port));
        }
        // The additional 1 drops the slash after the folder: "a/b/c.yaml" under "a" becomes
        // "b/c.yaml".
        to.Write(path.substr(from.size() + 1), bytes);
    }
}

bool IsRecord(const std::string& name) {
    return name.ends_with("_Manifest.yaml") || name.ends_with("download_progress.json");
}

// Maps paths relative to the folder to file contents. A folder that does not exist gives an empty
// map, so the installed files can be asked for before a download has made the folder.
std::map<std::string, std::string> PatchFilesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    if (!base::FolderExists(folder)) return files;
    for (const std::string& path : base::ListFiles(folder, base::Depth::Recursive)) {
        if (!IsRecord(path) && !lumbra::PatchDownloader::IsPartialFile(path)) {
            files[path.substr(folder.size() + 1)] = base::ReadFile(path);
        }
    }
    return files;
}

}  // namespace

SystemTest::SystemTest() {
    CopyForPort(PACKED_SAMPLE "/builtin", builtin, server.Port());
    CopyForPort(PACKED_SAMPLE "/site", site, server.Port());
    server.ServeFolder(site.Path());
}

void SystemTest::UsePacking(const std::string& out) const {
    for (const auto& [from, to] : {std::pair{out + "/builtin", &builtin}, std::pair{out + "/site", &site}}) {
        // The old contents go first, or files that the new packing lacks would remain beside it.
        // The top folders themselves stay, as the server is already serving one of them.
        for (const std::string& path : base::ListFolders(to->Path())) base::DeleteFolder(path);
        for (const std::string& path : base::ListFiles(to->Path())) base::DeleteFile(path);
        for (const std::string& path : base::ListFiles(from, base::Depth::Recursive)) {
            to->Write(path.substr(from.size() + 1), base::ReadFile(path));
        }
    }
}

void SystemTest::SetRemoteSetting(const std::string& key, const base::Json& value) const {
    base::Json document = base::ParseJson(site.Read("versions.json"));
    // The setting goes into the first entry of the document; any further entries are written back
    // as they were.
    document.front()[key] = value;
    site.Write("versions.json", document.dump());
}

SystemTest::Arguments SystemTest::PlayerCommand(const Arguments& options) const {
    Arguments command{PLAYER, "--builtin", builtin.Path(), "--data", data.Path(), "--headless"};
    command.insert(command.end(), options.begin(), options.end());
    return command;
}

Outcome SystemTest::Play(const std::string& answers, const Arguments& options) {
    Arguments command = PlayerCommand(options);
    command.insert(command.end(), {"--until", "Ready"});
    if (!answers.empty()) command.insert(command.end(), {"--answer", answers});
    // Cleared just before the start, so that Fetched does not count the requests of an earlier
    // run.
    server.ClearRecords();
    return Program(command).Wait();
}

// Works in two passes: it signs each stored module, then rebuilds the manifest and writes the
// signatures that the manifest lists. A signature without an entry there is neither written nor
// added. The module files and their entries keep their contents.
void SystemTest::SignModules(int version) const {
    namespace ModuleFile = lumbra::ModuleFile;
    const std::string key = base::TryFromHex(base::Trim(base::ReadFile(PACKED_SAMPLE "/signing-key"))).value();
    const std::string folder = base::Concat("cdn/Linux/Patches/", version, "/");
    std::map<std::string, std::string> signatures;
    for (const std::string_view module : lumbra::HybridDllLoader::HotAssemblyFiles) {
        const std::string name = ModuleFile::StoredName(module);
        // The signature is made over the module's own name, the version and the stored bytes, but
        // is filed under the stored name with the suffix. A module changed on the site afterwards
        // needs signing again.
        signatures[name + ModuleFile::kSignatureSuffix] =
            ModuleFile::Sign(module, version, site.Read(folder + name), key);
    }
    const std::string manifestPath = folder + lumbra::PatchDownloader::kRemoteManifestName;
    std::string manifest = base::Format("PatchVer: {0}\nAssets:\n", version);
    for (auto entry : lumbra::PatchDownloader::ParseManifestText(site.Read(manifestPath))) {
        if (const auto signature = signatures.find(entry.name); signature != signatures.end()) {
            site.Write(folder + entry.name, signature->second);
            // Length and hash must be taken from the new signature, or the entry would still
            // describe the file that was just replaced.
            entry = {.name = entry.name,
                     .length = static_cast<int64_t>(signature->second.size()),
                     .hash = base::Md5Hex(signature->second),
                     .patchVer = version};
        }
        manifest += base::Format("- name: {0}\n  length: {1}\n  patchVer: {2}\n  hash: {3}\n", entry.name, entry.length,
                                 entry.patchVer, entry.hash);
    }
    site.Write(manifestPath, manifest);
}

SystemTest::Files SystemTest::Published(int version) const {
    return PatchFilesIn(site / base::Concat("cdn/Linux/Patches/", version));
}

SystemTest::Files SystemTest::Installed() const { return PatchFilesIn(data / "bundles"); }

std::vector<std::string> SystemTest::Fetched() const {
    std::vector<std::string> names;
    for (const std::string& path : server.Paths()) {
        // Only the last part of the path is kept, and repeats are not removed: a file asked for
        // twice is listed twice, which lets a test notice a repeated download.
        if (path.starts_with("/cdn/") && !IsRecord(path)) names.push_back(base::FileNameOf(path));
    }
    std::ranges::sort(names);
    return names;
}

std::string SystemTest::Log() const {
    std::string log;
    for (const std::string& path : base::ListFiles(data / "log")) log += base::ReadFile(path);
    return log;
}

std::string SystemTest::PrintedLog() const {
    // Only the player's path is taken from PlayerCommand; this run needs the data folder but no
    // built-in files.
    const Outcome log = Program({PlayerCommand({})[0], "--log", "--data", data.Path()}).Wait();
    EXPECT_EQ(log.exitCode, 0) << log.errors;
    return log.output;
}

// The run must exit with 0, print the expected version and leave exactly the published files. The
// line break is part of the searched text, so that version 10 is not found in "patch 107".
testing::AssertionResult SystemTest::ReachedGame(const Outcome& outcome, int version) const {
    if (outcome.exitCode != 0 ||
        !base::Contains(outcome.output, base::Concat("sample game ready: patch ", version, "\n"))) {
        return testing::AssertionFailure() << "exit code " << outcome.exitCode << '\n'
                                           << outcome.output << outcome.errors;
    }
    // Comparing the maps checks names and contents together, so a missing, altered or leftover
    // file fails.
    if (Installed() == Published(version)) return testing::AssertionSuccess();
    auto failure = testing::AssertionFailure() << "The installed files are not those of version " << version << ":";
    for (const auto& [name, bytes] : Installed()) failure << "\n  " << name << ", " << bytes.size() << " bytes";
    return failure;
}

}  // namespace support
