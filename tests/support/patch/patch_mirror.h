#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "patch/records/resource_info.h"
#include "support/engine/test_server.h"

namespace support {

/// Bodies by name.
using PatchFiles = std::map<std::string, std::string>;

/// `count` files with distinct bodies of one length, in a few folders. Another `flavour` gives the same names other
/// bodies.
[[nodiscard]] PatchFiles MakePatchFiles(int count, char flavour = 'a');

/// The patch files below a folder, without the downloader's manifests and records.
[[nodiscard]] PatchFiles InstalledFiles(const std::string& folder);

/// A mirror on a test server that publishes patch versions. Make it fail or lie through `server`.
class PatchMirror {
public:
    using ResourceInfo = lumbra::PatchDownloader::ResourceInfo;

    explicit PatchMirror(std::string platform = "Android", std::string patchFolder = "Patches");

    /// Publishes a version: the highest one below it with these files added or changed. Each body is served only from
    /// the folder of the version that brought it.
    void Publish(int version, const PatchFiles& changed);
    /// Serves a manifest of these entries in place of the version's own.
    void PublishManifest(int version, const std::vector<ResourceInfo>& entries);

    /// What to give to `SetCdnSources`.
    [[nodiscard]] std::string Base() const;
    /// Makes this the only built-in development mirror, for download services made from now on.
    void UseAsDevelopmentMirror() const;

    /// The server's path of a file of a version, and of its manifest.
    [[nodiscard]] std::string PathOf(int version, const std::string& name) const;
    [[nodiscard]] std::string ManifestPath(int version) const;

    /// All that a version consists of, in the order of the names.
    [[nodiscard]] const PatchFiles& Files(int version) const { return _versions.at(version).files; }
    [[nodiscard]] std::vector<ResourceInfo> Entries(int version) const;
    /// The names of the files requested so far, manifests aside, sorted and with repeats.
    [[nodiscard]] std::vector<std::string> RequestedFiles() const;

    TestServer server;

private:
    struct Version {
        PatchFiles files;
        std::map<std::string, int> origins;
    };
    struct Site;

    std::string _root;
    std::map<int, Version> _versions;
    std::shared_ptr<Site> _site;
};

}  // namespace support
