#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/handle.h"
#include "engine/bundles/bundle_index.h"
#include "framework/error.h"

namespace lumbra {

namespace BuildTool {
struct AssetsManifest;
}

/// The table of contents of the asset system: where bundles lie, what each needs, and which stay open.
/// Shared by the loaders that use it. Main thread only.
class IBundleManifest {
public:
    virtual ~IBundleManifest() = default;

    /// The folder that is searched before the built-in one. Absent or blank means the data folder.
    [[nodiscard]] virtual std::optional<std::string> assetRootPath() const = 0;
    /// Where the bundle begins inside each file.
    [[nodiscard]] virtual std::uint64_t offset() const = 0;

    /// Takes the absolute folder of `manifestPath` as the bundle folder.
    virtual std::optional<Error> Load(const std::string& manifestPath) = 0;
    virtual std::optional<Error> Load(const std::string& manifestPath, const std::string& bundlePath) = 0;

    /// The path of the bundle that holds an asset.
    [[nodiscard]] virtual Fallible<std::optional<std::string>> FindBundle(const std::string& assetName) const = 0;
    /// The file name of a bundle path.
    [[nodiscard]] virtual Fallible<std::string> TryGetBundle(const std::string& bundlePath) const = 0;
    /// Direct and indirect ones, by file name.
    [[nodiscard]] virtual std::vector<std::string> GetDependencies(const std::string& bundleName) const = 0;
    /// The bundle folder, relative to the root and to the built-in folder.
    [[nodiscard]] virtual std::string GetBundlePath() const = 0;
    [[nodiscard]] virtual std::optional<std::map<std::string, std::string>> GetAllBundles() const = 0;
    /// False for a resident bundle, which is neither counted nor closed.
    [[nodiscard]] virtual bool IsTemp(const std::string& bundleName) const = 0;
};

/// The manifest of a packed set of bundles. Until it is loaded it knows no dependencies and no bundle folder.
class BundleManifest : public IBundleManifest {
public:
    static constexpr std::array<std::string_view, 10> residentAb = {
        "710fe3dd1da3717dabc673eb9edcf5e8", "857ba2c273ba764264b12fc2894e8afb", "5755fc257dd48e7e96698b220f9b3598",
        "81b8e2e9f9a2f6c536f039133fee15a3", "63cbf9a0a9046def75547663ac390cc1", "c19c4e0608acf886d12a45112ff9ebb6",
        "f4a5e29b2174363b273cedec6a25720b", "4a51307c10a2c9dc82512b2c1e62611b", "f72495be68d195642202b7bf45bef538",
        "d0d299df16546bf9be7274fbb25d90c9"};

    BundleManifest() = default;
    explicit BundleManifest(std::optional<std::string> assetRootPath, std::uint64_t offset = 0)
        : _assetRootPath(std::move(assetRootPath)), _offset(offset) {}

    // Filled by `Load`, or directly by a caller that reads the files in its own way.
    base::Handle<engine::BundleIndex> manifest;
    std::shared_ptr<const BuildTool::AssetsManifest> reflectionManifest;
    std::string bundlePath;

    [[nodiscard]] std::optional<std::string> assetRootPath() const override { return _assetRootPath; }
    [[nodiscard]] std::uint64_t offset() const override { return _offset; }

    std::optional<Error> Load(const std::string& manifestPath) override;
    std::optional<Error> Load(const std::string& manifestPath, const std::string& bundlePath) override;

    [[nodiscard]] Fallible<std::optional<std::string>> FindBundle(const std::string& assetName) const override;
    [[nodiscard]] Fallible<std::string> TryGetBundle(const std::string& bundlePath) const override;
    [[nodiscard]] std::vector<std::string> GetDependencies(const std::string& bundleName) const override;
    [[nodiscard]] std::string GetBundlePath() const override { return bundlePath; }
    [[nodiscard]] std::optional<std::map<std::string, std::string>> GetAllBundles() const override { return {}; }
    [[nodiscard]] bool IsTemp(const std::string& bundleName) const override;

    [[nodiscard]] Fallible<std::string> GetBundle(const std::string& /*bundleName*/) const { return {}; }

private:
    std::optional<Error> LoadDependencies(const std::string& manifestPath, const std::string& folder);
    std::optional<Error> LoadAssetPaths();

    std::optional<std::string> _assetRootPath;
    std::uint64_t _offset = 0;
};

}  // namespace lumbra
