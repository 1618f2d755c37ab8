/*
 * Packs the test's bundles into the built-in folder and points the asset facade at them. `Install`
 * writes the files and then calls `Reload`, which can also be called alone to start over with a
 * new manifest and loader on the same files.
 */
#include "support/assets/packed_assets_test.h"

#include "assets/register_types.h"
#include "base/exception.h"
#include "framework/empty.h"

namespace support {

std::string SolidPng(engine::Pixel color, int width, int height) {
    return engine::Texture(width, height, color).ToPng();
}

PackedAssetsTest::PackedAssetsTest() : host(services->AddComponent<lumbra::Framework::Empty>()) {
    lumbra::RegisterAssetTypes();
}

std::string PackedAssetsTest::BasePath(const std::string& bundle) {
    return lumbra::AssetWapperLoader::BaseRootPath + "/" + bundle;
}

std::string PackedAssetsTest::BuiltinFileOf(const std::string& bundlePath) const {
    return builtin / ("bundles/" + lumbra::BundleFileName(bundlePath));
}

void PackedAssetsTest::Install(std::string_view prefix) {
    packer.Write(builtin / "bundles", prefix);
    // Must be stored before `Reload`, which passes it to the manifest: behind a prefix of 8 bytes
    // the bundle data starts at offset 8.
    _offset = prefix.size();
    Reload();
}

void PackedAssetsTest::Reload() {
    manifest = std::make_shared<lumbra::BundleManifest>(std::nullopt, _offset);
    // `Load` returns its error, which is thrown here before the facade is given the new manifest.
    if (const auto error = manifest->Load("bundles/bundles", "bundles")) throw base::IoError(error->Message());
    loader = std::make_shared<lumbra::AssetBundleLoader>();
    lumbra::AssetWapperLoader::Initialize(manifest, loader, host);
}

}  // namespace support
