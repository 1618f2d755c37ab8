#include "launcher/bootstrap/loader_setup.h"

#include "assets/loading/asset_bundle_loader.h"
#include "assets/loading/asset_wapper_loader.h"
#include "assets/loading/bundle_naming.h"
#include "assets/manifests/assets_manifest.h"
#include "base/exception.h"
#include "engine/async/pool.h"
#include "engine/async/waits.h"
#include "engine/bundles/bundle.h"
#include "framework/files/unix_path.h"
#include "framework/log/zorv_debug.h"
#include "launcher/app_file.h"
#include "launcher/download_controller.h"
#include "launcher/game.h"

namespace lumbra {
namespace {

constexpr const char* kBundleFolder = "bundles";

struct ManifestFiles {
    std::string manifestPath;
    /// Empty without an asset-path map.
    std::string reflectionYaml;
};

/// Blocks, so it belongs on the pool.
ManifestFiles FindManifestFiles() {
    ZORVDebug::Log("[Game] 📁 Computing paths and checking files on background thread...");
    ManifestFiles files{AppFile::Locate(UnixPath::Combine(kBundleFolder, kBundleFolder)).path};
    const auto map = AppFile::Locate(UnixPath::Combine(kBundleFolder, kReflectionManifestFile));
    const auto request = map.Read().SendAndWait();
    if (request.Succeeded()) {
        files.reflectionYaml = request.Text();
        ZORVDebug::Log("[Game] 📄 Found and read reflection_manifest.yaml on background thread");
    } else if (map.isInstalled) {
        throw base::IoError(request.Error());
    }
    ZORVDebug::Log("[Game] 📍 Computed manifest path: " + files.manifestPath);
    return files;
}

/// Null for a text that is no asset-path map; the converter reports why.
std::shared_ptr<const BuildTool::AssetsManifest> ParseAssetPaths(const std::string& yaml) {
    auto [record, error] = BuildTool::AssetsManifest::StringConvert(yaml);
    if (error || !record) return nullptr;
    ZORVDebug::Log("[Game] 📋 Reflection manifest parsed successfully");
    return std::make_shared<const BuildTool::AssetsManifest>(*std::move(record));
}

Task<std::optional<Error>> LoadAssetBundleManifestAsync(std::shared_ptr<BundleManifest> manifest, ManifestFiles files) {
    try {
        const auto bundle = engine::Bundle::Open(files.manifestPath);
        if (!bundle) co_return "[BundleManifest.Load] AssetBundle.LoadFromFile failed! Path=" + files.manifestPath;
        co_await engine::NextFrame();
        manifest->manifest = bundle->Load<engine::BundleIndex>(engine::BundleIndex::kEntryName);
        bundle->Close(/*destroyLoaded=*/!manifest->manifest);
        if (!manifest->manifest)
            co_return "[BundleManifest.Load] AssetBundle.LoadAsset failed! Path=" + files.manifestPath;
        manifest->bundlePath = kBundleFolder;
        ZORVDebug::Log("[Game] 📦 AssetBundle manifest loaded successfully from: " + files.manifestPath);

        if (!files.reflectionYaml.empty()) {
            manifest->reflectionManifest =
                co_await engine::RunOnPool([yaml = std::move(files.reflectionYaml)] { return ParseAssetPaths(yaml); });
        }
        co_return std::nullopt;
    } catch (const std::exception& error) {
        co_return Format("Exception in LoadAssetBundleManifestAsync: {0}", error.what());
    }
}

Task<bool> LoadManifestAndInitializeAsync(std::string mode) {
    ZORVDebug::Log("[Game] 🔄 Starting optimized manifest loading...");
    auto files = co_await engine::RunOnPool(&FindManifestFiles);
    const auto manifest = std::make_shared<BundleManifest>();
    co_await engine::NextFrame();
    ZORVDebug::Log("[Game] 🎯 Loading AssetBundle on main thread...");
    if (const auto error = co_await LoadAssetBundleManifestAsync(manifest, std::move(files))) {
        ZORVDebug::LogError("[Game] ❌ Manifest load failed: " + error->Message());
        co_return false;
    }

    const auto loader = std::make_shared<AssetBundleLoader>();
    loader->UseManifest(manifest, Game::instance);
    AssetWapperLoader::Initialize(manifest, loader, Game::instance);
    ZORVDebug::Log("[Game] ✅ AssetWapperLoader initialized with AssetBundleLoader (" + mode +
                   ") - Optimized loading completed");
    co_return true;
}

Task<bool> InitializeAssetWapperLoaderAsync() {
    ZORVDebug::Log("[Game] 🔄 Starting async AssetWapperLoader initialization");
    try {
        co_return co_await LoadManifestAndInitializeAsync("Runtime mode");
    } catch (const std::exception& error) {
        ZORVDebug::LogError(
            Format("[Game] ❌ Failed to initialize AssetWapperLoader asynchronously: {0}", error.what()));
        co_return false;
    }
}

Task<> BindController(Handle<engine::Component> controller) {
    const auto configuration = Game::runtimeConfiguration();
    if (configuration->assetEnv != Game::RuntimeConfiguration::AssetEnv::AssetBundle || !Game::updateEnabled()) {
        ZORVDebug::Log("[Game] AssetsUpdator initialization skipped (not AssetBundle mode or updates disabled)");
        co_return;
    }
    const auto urls = configuration->debugable && !configuration->urls.empty() ? configuration->urls : Game::Mirrors();
    const std::string patchVersion = Game::assetVersion().value_or("");
    if (urls.empty() || patchVersion.empty()) {
        ZORVDebug::LogWarning("[Game] Cannot initialize AssetsUpdator - missing URLs or assetVersion");
        co_return;
    }
    co_await engine::NextFrame();
    dynamic_cast<IDownloadController&>(*controller).InitializeAssetsUpdator(patchVersion, urls);
    ZORVDebug::Log("[Game] ✅ Successfully initialized AssetsUpdator asynchronously");
}

}  // namespace

Task<> TryInitializeComponentsAsync() {
    try {
        ZORVDebug::Log("[Game] 🔄 Starting async component initialization");
        const auto controller = IDownloadController::Find();
        if (!controller) {
            ZORVDebug::LogWarning("[Game] AssetsController not found in current scene, skipping initialization");
            co_return;
        }
        co_await engine::RunOnPool(
            [] { ZORVDebug::Log("[Game] 🔄 Preparing AssetWapperLoader initialization on background thread"); });
        if (co_await InitializeAssetWapperLoaderAsync()) {
            ZORVDebug::Log("[Game] ✅ Successfully initialized AssetWapperLoader asynchronously");
        }
        co_await BindController(controller);
        ZORVDebug::Log("[Game] 🎉 Async component initialization completed");
    } catch (const std::exception& error) {
        ZORVDebug::LogError(Format("[Game] ❌ Failed to initialize components asynchronously: {0}", error.what()));
    }
}

}  // namespace lumbra
