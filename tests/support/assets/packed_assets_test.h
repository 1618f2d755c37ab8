#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "assets/loading/asset_bundle_loader.h"
#include "assets/loading/asset_wapper_loader.h"
#include "assets/loading/bundle_naming.h"
#include "assets/loading/bundle_packer.h"
#include "support/framework/framework_test.h"

namespace support {

/// A PNG picture of one colour.
[[nodiscard]] std::string SolidPng(engine::Pixel color = {255, 255, 255, 255}, int width = 4, int height = 4);

/// The framework with real bundles behind the asset facade: fill `packer`, then call `Install`.
class PackedAssetsTest : public FrameworkTest {
protected:
    PackedAssetsTest();

    /// The full path of a base bundle.
    [[nodiscard]] static std::string BasePath(const std::string& bundle);
    /// Where `Install` puts the bundle of that path.
    [[nodiscard]] std::string BuiltinFileOf(const std::string& bundlePath) const;

    /// Writes the bundles to the built-in folder, each behind `prefix`, and calls `Reload`.
    void Install(std::string_view prefix = {});
    /// Gives the facade a new manifest and loader, as the launcher does after a patch.
    void Reload();

    lumbra::BundlePacker packer;
    std::shared_ptr<lumbra::BundleManifest> manifest;
    std::shared_ptr<lumbra::AssetBundleLoader> loader;
    /// It outlasts scene loads.
    base::Handle<engine::Component> host;

private:
    size_t _offset = 0;
};

}  // namespace support
