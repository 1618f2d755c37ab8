// The members of `Game` that hand the remote settings to the asset facade.

#include "assets/loading/asset_wapper_loader.h"
#include "base/exception.h"
#include "framework/log/zorv_debug.h"
#include "launcher/bootstrap/loader_setup.h"
#include "launcher/game.h"

namespace lumbra {
namespace {

constexpr const char* kUnknownVersion = "1.0.0";

void SetDownloadConfig() {
    if (!Game::remoteConfiguration()) throw base::NullReferenceError("No remote settings are loaded.");
    const auto urls = Game::Mirrors();
    if (urls.empty()) {
        ZORVDebug::LogWarning("[Game] No download URLs available for AssetWapperLoader config");
        return;
    }
    const std::string currentVersion = Game::assetVersion().value_or(kUnknownVersion);
    const std::string appVersion = Game::version().value_or(kUnknownVersion);
    AssetWapperLoader::SetDownloadConfig(urls, currentVersion, appVersion);
    ZORVDebug::Log(
        Format("[Game] Successfully updated AssetWapperLoader config - URLs: {0}, AssetVersion: {1}, AppVersion: {2}",
               urls.size(), currentVersion, appVersion));
}

/// Gives the failure that it has logged. It stays on the main thread, which owns the settings and the facade.
std::optional<Error> Configure() {
    try {
        SetDownloadConfig();
        engine::StartDetached(TryInitializeComponentsAsync());
        return std::nullopt;
    } catch (const std::exception& error) {
        ZORVDebug::LogError(Format("[Game] Failed to update AssetWapperLoader config: {0}", error.what()));
        return error.what();
    }
}

}  // namespace

Task<bool> Game::InitializeAssetWapperLoaderConfigAsync() {
    ZORVDebug::Log("[Game] InitializeAssetWapperLoaderConfigAsync started");
    ZORVDebug::Log("[Game] Step 2: Updating AssetWapperLoader configuration...");
    if (const auto error = Configure()) {
        ZORVDebug::LogError("[Game] Failed to initialize AssetWapperLoader config async: " + error->Message());
        co_return false;
    }
    ZORVDebug::Log("[Game] ✅ Step 2: AssetWapperLoader configuration updated successfully");
    ZORVDebug::Log("[Game] InitializeAssetWapperLoaderConfigAsync completed");
    co_return true;
}

void Game::UpdateAssetWapperLoaderConfig() { Configure(); }

void Game::InitializeAssetWapperLoaderConfig() {
    ZORVDebug::Log("[Game] Starting AssetWapperLoader configuration initialization");
    try {
        if (_remoteConfiguration) {
            UpdateAssetWapperLoaderConfig();
        } else {
            ZORVDebug::Log("[Game] Remote configuration not available, calling GetRemoteConfiguration");
            GetRemoteConfiguration();
        }
    } catch (const std::exception& error) {
        ZORVDebug::LogError(Format("[Game] Failed to initialize AssetWapperLoader config: {0}", error.what()));
    }
}

}  // namespace lumbra
