/*
 * Plays a patch mirror in memory: `Publish` builds each version's file list, stores the new bodies
 * by server path and writes the manifest that names them. One wildcard route answers from that
 * store, with 404 for a path it lacks. `_versions` belongs to the test's side, while the store is
 * shared with the server's threads and guarded by its mutex. The free functions make patch
 * contents and read them back from a folder, in the same map type, so that the two can be compared
 * directly.
 */
#include "support/patch/patch_mirror.h"

#include <algorithm>
#include <mutex>

#include "base/crypto/digest.h"
#include "base/files/files.h"
#include "base/text/format.h"
#include "base/text/strings.h"
#include "patch/records/manifest_text.h"
#include "patch/records/version_info.h"
#include "patch/transfer/stream.h"

namespace support {
namespace {

using lumbra::PatchDownloader::kRemoteManifestName;

/// Where the development mirrors keep their patches, so that one server can stand for either kind.
constexpr const char* kBasePath = "/newProd/patches/dev";

bool IsRecord(const std::string& name) {
    return base::Contains(name, "patch_assets_Manifest") || name.starts_with("download_") ||
           name.starts_with("failed_files_");
}

}  // namespace

PatchFiles MakePatchFiles(int count, char flavour) {
    PatchFiles files;
    for (int i = 0; i < count; ++i) {
        // File 4 is "d1/f00004.bundle", and its body is "00004" followed by 95 flavour characters,
        // 100 bytes in all. The leading number keeps the bodies, and so their hashes, distinct.
        files[base::Format("d{0}/f{1:D5}.bundle", i % 3, i)] = base::Format("{0:D5}", i) + std::string(95, flavour);
    }
    return files;
}

PatchFiles InstalledFiles(const std::string& folder) {
    PatchFiles files;
    if (!base::FolderExists(folder)) return files;
    for (const std::string& path : base::ListFiles(folder, base::Depth::Recursive)) {
        // Cuts off the folder and one separator, so `folder` must come without a trailing slash
        // for the names to match those of `MakePatchFiles`.
        const std::string name = path.substr(folder.size() + 1);
        if (!IsRecord(name) && !base::IsTemporaryFile(path) && !lumbra::PatchDownloader::IsPartialFile(path)) {
            files[name] = base::ReadFile(path);
        }
    }
    return files;
}

// Bodies by full server path. The test puts them in while the server's threads read, so both sides
// take the lock, and `Get` copies the body into the reply before releasing it.
struct PatchMirror::Site {
    void Put(const std::string& path, std::string body) {
        const std::lock_guard lock(mutex);
        bodies[path] = std::move(body);
    }

    Reply Get(const std::string& path) {
        const std::lock_guard lock(mutex);
        const auto place = bodies.find(path);
        return place == bodies.end() ? Reply{.status = 404} : Reply{.body = place->second};
    }

    std::mutex mutex;
    std::map<std::string, std::string> bodies;
};

PatchMirror::PatchMirror(std::string platform, std::string patchFolder)
    : _root(base::Concat(kBasePath, "/", platform, "/", patchFolder, "/")), _site(std::make_shared<Site>()) {
    // The handler holds its own reference to the store: `server` is declared first and so
    // destroyed last, and its threads may still answer after `_site` is gone.
    server.Route(_root + "*", [site = _site](const SeenRequest& request) { return site->Get(request.path); });
}

void PatchMirror::Publish(int version, const PatchFiles& changed) {
    // Finds the first version not below this one, so the entry before it is the highest that is
    // strictly lower. With 1 and 3 published, publishing 2 builds on 1 and leaves 3 as it was, and
    // publishing 3 again starts from the one below, not from the old 3.
    const auto above = _versions.lower_bound(version);
    Version next = above == _versions.begin() ? Version() : std::prev(above)->second;
    for (const auto& [name, body] : changed) {
        next.files[name] = body;
        // Unchanged files keep the origin they were copied with, which is how the manifest sends a
        // client to the older version's folder for them.
        next.origins[name] = version;
        _site->Put(PathOf(version, name), body);
    }
    _versions[version] = std::move(next);
    // Needs the version stored just before, because `Entries` looks it up. The bodies are in place
    // by now, so a manifest names no file that is still to come.
    PublishManifest(version, Entries(version));
}

void PatchMirror::PublishManifest(int version, const std::vector<ResourceInfo>& entries) {
    std::string text = base::Format("Version: 1.0.1000\nPatchVer: {0}\nAssets:\n", version);
    for (const ResourceInfo& entry : entries) {
        text += base::Format("- name: {0}\n  length: {1}\n  patchVer: {2}\n  hash: {3}\n", entry.name, entry.length,
                             entry.patchVer, entry.hash);
    }
    _site->Put(ManifestPath(version), std::move(text));
}

std::string PatchMirror::Base() const { return server.Url(kBasePath); }

void PatchMirror::UseAsDevelopmentMirror() const {
    lumbra::PatchDownloader::VersionInfo::developmentHosts.Set({server.Url()});
}

std::string PatchMirror::PathOf(int version, const std::string& name) const {
    return base::Concat(_root, version, "/", name);
}

std::string PatchMirror::ManifestPath(int version) const { return PathOf(version, kRemoteManifestName); }

std::vector<PatchMirror::ResourceInfo> PatchMirror::Entries(int version) const {
    const Version& published = _versions.at(version);
    std::vector<ResourceInfo> entries;
    for (const auto& [name, body] : published.files) {
        // Length and hash come from the stored body, so these entries are truthful. For a faulty
        // manifest, change them and pass them to `PublishManifest`. A version that was not
        // published throws.
        entries.push_back({name, std::ssize(body), base::Md5Hex(body), published.origins.at(name)});
    }
    return entries;
}

std::vector<std::string> PatchMirror::RequestedFiles() const {
    std::vector<std::string> names;
    for (const std::string& path : server.Paths()) {
        if (!path.starts_with(_root) || path.ends_with(kRemoteManifestName)) continue;
        // Drops the root and the version's number: "3/d1/f00004.bundle" below the root becomes
        // "d1/f00004.bundle".
        names.push_back(path.substr(path.find('/', _root.size()) + 1));
    }
    std::ranges::sort(names);
    return names;
}

}  // namespace support
