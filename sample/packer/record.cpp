/*
 * Stores what a packing wrote as JSON and compares it with the files found later. DigestsOf makes
 * a map from paths to digests, Write saves it with the hosts and versions, Read brings it back in
 * the next run, and ChangedIn holds it against a fresh map. The paths are relative to the
 * packing's folder, so a packing moved as a whole still matches its record.
 */
#include "record.h"

#include "base/crypto/digest.h"
#include "base/exception.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/json.h"

namespace sample {

std::optional<Record> Record::Read(const std::string& out) {
    const std::string path = base::JoinPath(out, kFileName);
    const auto text = base::TryReadFile(path);
    if (!text) return std::nullopt;
    try {
        // Bad JSON, a lacking key and a value of the wrong type all throw in this block and leave
        // it as one FormatError, the type that Pack catches to let --force go on.
        const base::Json json = base::ParseJson(*text);
        Record record{.site = json.at("site").get<std::string>(),
                      .mirrors = json.at("mirrors").get<std::vector<std::string>>(),
                      .versions = json.at("versions").get<int>(),
                      .offered = json.at("offered").get<int>(),
                      .digests = json.at("files").get<std::map<std::string, std::string>>()};
        return record;
    } catch (const std::exception& error) {
        throw base::FormatError(path + " is not the record of a packing (" + error.what() +
                                "): pack with --force to replace the folders that it describes");
    }
}

void Record::Write(const std::string& out) const {
    const base::Json json{
        {"site", site}, {"mirrors", mirrors}, {"versions", versions}, {"offered", offered}, {"files", digests}};
    base::WriteFile(base::JoinPath(out, kFileName), base::WriteJson(json, 1) + "\n");
}

std::map<std::string, std::string> Record::DigestsOf(const std::string& out) {
    std::map<std::string, std::string> digests;
    for (const char* folder : {"builtin", "site"}) {
        const std::string root = base::JoinPath(out, folder);
        if (!base::FolderExists(root)) continue;
        for (const std::string& path : base::ListFiles(root, base::Depth::Recursive)) {
            // Cuts off the root and the slash after it: with "out/site" as root, "out/site/a/b"
            // loses 9 characters and is entered as "site/a/b".
            digests[base::JoinPath(folder, path.substr(root.size() + 1))] = base::Sha256Hex(base::ReadFile(path));
        }
    }
    return digests;
}

std::vector<std::string> Record::ChangedIn(const std::map<std::string, std::string>& now) const {
    std::vector<std::string> changed;
    for (const auto& [name, digest] : now) {
        if (const auto kept = digests.find(name); kept == digests.end() || kept->second != digest) {
            changed.push_back(name);
        }
    }
    return changed;
}

}  // namespace sample
