// The members of `Game` that run the bootstrap and read the app version.

#include "base/exception.h"
#include "base/scope_guard.h"
#include "engine/async/waits.h"
#include "framework/log/zorv_debug.h"
#include "launcher/app_file.h"
#include "launcher/game.h"

namespace lumbra {
namespace {

constexpr const char* kFallbackVersion = "1.0.1000";

Task<> UntilBootstrapHasEnded() {
    return engine::WaitUntil([] { return !Game::IsBootstrapInProgress(); });
}

}  // namespace

Task<bool> Game::ExecuteSplashSceneBootstrapAsync() {
    if (_isBootstrapInProgress) {
        ZORVDebug::LogWarning("[Game] Bootstrap already in progress, waiting for completion...");
        co_await UntilBootstrapHasEnded();
        co_return _isBootstrapCompleted;
    }
    // Others may join the run, so it must not end with the routine that happened to start it.
    co_return co_await engine::Spawn(RunBootstrap());
}

Task<bool> Game::RunBootstrap() {
    _isBootstrapInProgress = true;
    const base::ScopeGuard ended([this] { _isBootstrapInProgress = false; });
    ZORVDebug::Log("[Game] 🚀 Starting Splash scene bootstrap sequence");
    try {
        if (!co_await GetRemoteConfigurationAsync()) throw base::Exception("Failed to get remote configuration");
        OnRemoteConfigReady.Raise();
        ZORVDebug::Log("[Game] ✅ Remote configuration ready");

        if (!co_await InitializeAssetWapperLoaderConfigAsync())
            throw base::Exception("Failed to initialize asset loader");
        OnAssetLoaderReady.Raise();
        ZORVDebug::Log("[Game] ✅ Asset loader ready");

        _isBootstrapCompleted = true;
        OnBootstrapCompleted.Raise();
        ZORVDebug::Log("[Game] 🎉 Splash scene bootstrap completed successfully!");
    } catch (const std::exception& error) {
        _isBootstrapCompleted = false;
        ZORVDebug::LogError(Format("[Game] ❌ Splash scene bootstrap failed: {0}", error.what()));
    }
    co_return _isBootstrapCompleted;
}

Task<> Game::WaitForBootstrapCompletion() {
    co_await engine::WaitUntil([] { return static_cast<bool>(instance); });
    if (IsBootstrapCompleted() || IsBootstrapInProgress()) {
        co_await UntilBootstrapHasEnded();
    } else {
        ZORVDebug::LogWarning("[Game] Bootstrap not started, starting now...");
        co_await instance->ExecuteSplashSceneBootstrapAsync();
    }
}

Task<> Game::InitAppVersionAsync() {
    ZORVDebug::Log("[Game] Reading the app version");
    try {
        const auto request = co_await AppFile::Locate("version").Read();
        if (request.Succeeded()) {
            _version = request.Text();
            ZORVDebug::Log("[Game] ✅ InitAppVersionAsync success, version: " + *_version);
        } else {
            _version = kFallbackVersion;
            ZORVDebug::LogError("[Game] ❌ LoadLocalVersion fail: " + request.Url() + " ret:" + request.Error());
        }
    } catch (const std::exception& error) {
        _version = kFallbackVersion;
        ZORVDebug::LogError(Format("[Game] ❌ InitAppVersionAsync exception: {0}", error.what()));
    }
}

}  // namespace lumbra
