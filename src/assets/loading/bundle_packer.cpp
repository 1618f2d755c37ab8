/*
 * Collects bundles under their hashed file names, then writes them with a dependency index and an
 * asset-path map. `Add` hands out writers that callers fill before `Write`, which checks the whole
 * set before saving anything.
 */
#include "assets/loading/bundle_packer.h"

#include "assets/loading/bundle_naming.h"
#include "assets/manifests/assets_manifest.h"
#include "base/exception.h"
#include "base/files/files.h"
#include "base/files/paths.h"

namespace lumbra {

engine::BundleWriter& BundlePacker::Add(const std::string& bundlePath, const std::vector<std::string>& dependencies) {
    const std::string name = BundleFileName(bundlePath);
    // A repeated call finds the same writer and adds to its dependencies; the path stays as first
    // given. Map nodes do not move, so references returned earlier stay valid when more bundles
    // are added.
    auto& writer = _bundles.try_emplace(name, bundlePath, engine::BundleWriter(name)).first->second.writer;
    for (const std::string& dependency : dependencies) writer.DependOn(BundleFileName(dependency));
    return writer;
}

engine::BundleWriter& BundlePacker::AddFolder(const std::string& bundlePath, const std::string& sourceFolder,
                                              const std::vector<std::string>& dependencies) {
    engine::BundleWriter& writer = Add(bundlePath, dependencies);
    for (const std::string& file : base::ListFiles(sourceFolder)) writer.AddFile(file);
    return writer;
}

void BundlePacker::Write(const std::string& folder, std::string_view prefix) const {
    std::map<std::string, std::vector<std::string>> index;
    for (const auto& [name, bundle] : _bundles) {
        // Copies the direct dependencies into the index and checks that copy. The check finishes
        // before the first save, so a missing dependency leaves the folder untouched.
        for (const std::string& dependency : index[name] = bundle.writer.Content().dependencies) {
            if (_bundles.contains(dependency)) continue;
            throw base::ArgumentError(bundle.path + " depends on a bundle that is not in the set: " + dependency);
        }
    }
    for (const auto& [name, bundle] : _bundles) bundle.writer.Save(base::JoinPath(folder, name), prefix);
    engine::BundleWriter("bundles").AddIndex(index).Save(base::JoinPath(folder, "bundles"), prefix);
    // Takes no prefix, because `BundleManifest` reads this file as text from its start, not at an
    // offset.
    WriteAssetPaths(folder);
}

void BundlePacker::WriteAssetPaths(const std::string& folder) const {
    BuildTool::AssetsManifest paths;
    for (const auto& [name, bundle] : _bundles) {
        const engine::BundleFile& content = bundle.writer.Content();
        // An entry `logo` in bundle `Assets/AssetPack/Base/Art` gets the key
        // `Assets/AssetPack/Base/Art/logo`. Scenes are listed under their own path instead.
        for (const auto& entry : content.entries) (*paths.Assets)[bundle.path + "/" + entry.name] = bundle.path;
        for (const auto& scene : content.scenes) (*paths.Assets)[scene.path] = bundle.path;
    }
    if (const auto error = BuildTool::AssetsManifest::Save(base::JoinPath(folder, kReflectionManifestFile), paths)) {
        throw base::IoError(error->Message());
    }
}

}  // namespace lumbra
