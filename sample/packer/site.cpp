#include "assets/loading/bundle_packer.h"
#include "base/crypto/digest.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/text/format.h"
#include "framework/files/unix_path.h"
#include "packing.h"
#include "patch/records/manifest_text.h"

namespace sample {
namespace {

/// Each folder of the sources is a bundle, with the folder's name as its path.
void WriteBundles(const std::string& folder, const Files& sources) {
    lumbra::BundlePacker packer;
    for (const auto& [name, path] : sources) packer.Add(base::FolderOf(name)).AddFile(path);
    packer.Write(folder);
}

/// Writes the manifests of successive versions. A file keeps the number of the version that last changed it, so an
/// update fetches only what differs.
class Releases {
public:
    std::string ManifestOf(int version, const Files& files) {
        std::string text = base::Format("PatchVer: {0}\nAssets:\n", version);
        for (const auto& [name, bytes] : files) {
            Change& change = _lastChanges[name];
            if (const std::string hash = base::Md5Hex(bytes); hash != change.hash) change = {hash, version};
            text += base::Format("- name: {0}\n  length: {1}\n  patchVer: {2}\n  hash: {3}\n", name, bytes.size(),
                                 change.version, change.hash);
        }
        return text;
    }

private:
    struct Change {
        std::string hash;
        int version = 0;
    };

    std::map<std::string, Change> _lastChanges;
};

/// The lab scenes download only to be watched and timed, so their files are filler: enough of them for several batches.
void WriteLabRelease(const std::string& site) {
    constexpr int kVersion = 107;
    constexpr int kFiles = 240;
    Files files;
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = base::Format("filler/{0:D3}.bundle", i);
        const size_t length = 2048 + i * 7919 % 16384;
        for (std::string& body = files[name]; body.size() < length;) body += name;
    }
    const std::string manifest = Releases().ManifestOf(kVersion, files);
    files[lumbra::PatchDownloader::kRemoteManifestName] = manifest;
    WriteFolder(base::Format("{0}/newProd/patches/dev/StandaloneWindows64/Patches/{1}", site, kVersion), files);
}

}  // namespace

std::string Output::Release(int version) const {
    return base::Format("{0}/cdn/{1}/Patches/{2}", site, lumbra::UnixPath::GetPlatform(), version);
}

void PackSite(const Output& output, const Sources& sources, const SealedModules& modules) {
    WriteFolder(output.site, sources.Read("site"));
    WriteLabRelease(output.site);

    Files content;
    Releases releases;
    for (int version = 1; version <= sources.Versions(); ++version) {
        for (const auto& [name, path] : sources.Version(version)) content[name] = path;

        const std::string release = output.Release(version);
        WriteBundles(release, content);
        WriteFolder(release, modules.releases.at(version));
        const std::string manifest = releases.ManifestOf(version, ReadFolder(release));
        base::WriteFile(base::JoinPath(release, lumbra::PatchDownloader::kRemoteManifestName), manifest);
    }
}

}  // namespace sample
