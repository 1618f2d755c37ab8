#include "assets/loading/on_demand_asset_downloader.h"

#include <algorithm>
#include <map>

#include "assets/loading/bundle_location.h"
#include "assets/loading/host_check.h"
#include "base/reflection/type_builder.h"
#include "engine/async/waits.h"
#include "framework/log/zorv_debug.h"

namespace lumbra {
namespace {

using Updater = OnDemandAssetDownloader::Updater;
using DownloadConfig = OnDemandAssetDownloader::DownloadConfig;

constexpr double kPollSeconds = 0.1;

std::map<std::string, OnDemandAssetDownloader::UpdaterFactory>& Factories() {
    static std::map<std::string, OnDemandAssetDownloader::UpdaterFactory> factories;
    return factories;
}

void Log(const std::string& text) { ZORVDebug::Log("[OnDemandAssetDownloader] " + text); }

/// Always false.
bool Fail(const std::string& text) {
    ZORVDebug::LogError("[OnDemandAssetDownloader] " + text);
    return false;
}

/// Whether `step` ended without an exception; one is logged after `failure`.
bool Attempt(const std::string& failure, const Callback<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        return Fail(failure + error.what());
    }
}

/// What the updater has reported. Its handlers share this, as they may outlive the fetch.
struct FetchState {
    bool manifestChecked = false;
    bool completed = false;
    bool succeeded = false;

    void Complete(bool success) {
        manifestChecked = completed = true;
        succeeded = success;
    }
};

template <class Field, class Handler>
void Install(Field* field, Handler handler) {
    if (field) *field = std::move(handler);
}

void InstallHandlers(const Updater& updater, const std::shared_ptr<FetchState>& state) {
    Install(updater.DownManifestError, [state](bool hasError) {
        state->manifestChecked = true;
        if (hasError) return state->Complete(Fail("Manifest download failed"));
        Log("Manifest check completed");
    });
    // At this point the files are still in the updater's cache, unless it has no step that copies them.
    Install(updater.downFinishCallback, [state, isLastStep = !updater.copyFileCallback] {
        if (isLastStep) state->Complete(true);
        Log("Download completed successfully");
    });
    Install(updater.copyFileCallback, [state] {
        state->Complete(true);
        Log("File copy completed");
    });
    Install(updater.OnNetworkError, [state] { state->Complete(Fail("Network error occurred")); });
}

/// False when the host is destroyed or deactivated first: the updater's routines have ended with it.
Task<bool> AwaitReport(const bool* flag, Handle<engine::Component> host) {
    while (!*flag) {
        if (!CanRunRoutines(host)) co_return Fail("Behaviour was destroyed or deactivated during the download");
        co_await engine::Delay(kPollSeconds);
    }
    co_return true;
}

Task<bool> RunUpdater(Updater updater, DownloadConfig config, Callback<void(float)> onProgress) {
    if (!updater.CheckUpdate || !updater.StartDownPath || !updater.DownManifestError ||
        !(updater.downFinishCallback || updater.copyFileCallback)) {
        co_return Fail("AssetsUpdator cannot start a download or report its end");
    }
    const auto state = std::make_shared<FetchState>();
    const bool isChecking = Attempt("Failed to setup AssetsUpdator callbacks: ", [&] {
        InstallHandlers(updater, state);
        if (onProgress) Install(updater.onDownloadProgressAction, onProgress);
        Log("Starting update check for version: " + config.currentVersion);
        updater.CheckUpdate();
    });
    if (!isChecking || !co_await AwaitReport(&state->manifestChecked, config.hostBehaviour)) co_return false;
    if (state->completed && !state->succeeded) co_return Fail("Manifest check failed");

    Log("Starting asset download...");
    if (!Attempt("Failed to start download: ", updater.StartDownPath)) co_return false;
    co_return co_await AwaitReport(&state->completed, config.hostBehaviour) && state->succeeded;
}

Task<bool> FetchWithUpdater(std::optional<DownloadConfig> config, Callback<void(float)> onProgress) {
    Log("Using AssetsUpdator download strategy via reflection");
    if (!config) co_return Fail("Download config is null");
    if (!config->hostBehaviour) co_return Fail("Behaviour is null in config");
    if (config->downloadUrls.empty()) co_return Fail("No download URLs configured");

    const auto factory = Factories().find("AssetsUpdator");
    if (factory == Factories().end()) {
        co_return Fail("AssetsUpdator type not found. Please ensure AssetsUpdator is available in the project.");
    }
    Updater updater;
    const bool isMade = Attempt("Failed to create AssetsUpdator via reflection: ", [&] {
        updater = factory->second(config->currentVersion, config->downloadUrls, config->hostBehaviour);
        updater.SetQueueDownloadConfig(true, config->maxQueues, config->maxConcurrent);
    });
    if (!isMade) co_return false;
    co_return co_await RunUpdater(std::move(updater), *std::move(config), std::move(onProgress));
}

/// The patch list need not have brought the bundles that were asked for.
bool HaveArrived(const std::vector<std::string>& names, const IBundleManifest* manifest) {
    if (!manifest) return Fail("No manifest to find the bundles by");
    return std::all_of(names.begin(), names.end(), [&](const std::string& name) {
        return ResolveBundlePath(*manifest, name).Exists || Fail("The patch did not bring the bundle " + name);
    });
}

}  // namespace

OnDemandAssetDownloader::DownloadConfig::DownloadConfig(std::vector<std::string> urls,
                                                        std::optional<std::string> version,
                                                        Handle<engine::Component> host)
    : downloadUrls(std::move(urls)), currentVersion(version.value_or("1.0.0")), hostBehaviour(std::move(host)) {}

void OnDemandAssetDownloader::RegisterTypes() {
    base::Register<DummyBehaviour>("OnDemandAssetDownloader.DummyBehaviour");
}

void OnDemandAssetDownloader::RegisterUpdater(const std::string& className, UpdaterFactory factory) {
    Factories()[className] = std::move(factory);
}

std::string OnDemandAssetDownloader::GetAssetBundlePath(const std::string& name, const IBundleManifest& manifest) {
    return ResolveBundlePath(manifest, name).Path;
}

std::vector<std::string> OnDemandAssetDownloader::CheckMissingBundles(const std::string& bundleName,
                                                                      const IBundleManifest& manifest) {
    std::vector<std::string> names = BundleAndDependencies(manifest, bundleName);
    std::erase_if(names, [&](const std::string& name) { return ResolveBundlePath(manifest, name).Exists; });
    return names;
}

Task<> OnDemandAssetDownloader::DownloadMissingBundles(std::vector<std::string> bundleNames,
                                                       std::shared_ptr<const IBundleManifest> manifest,
                                                       std::optional<DownloadConfig> config,
                                                       Callback<void(float)> onProgress,
                                                       Callback<void(bool)> onComplete, DownloadStrategy strategy) {
    if (bundleNames.empty()) {
        Log("No bundles to download");
        co_return onComplete(true);
    }
    Log(Format("Starting download of {0} bundles using {1} strategy", bundleNames.size(), strategy));
    bool result = false;
    if (strategy == DownloadStrategy::Skip) {
        Log("Skipping download as requested");
        result = true;
    } else if (strategy == DownloadStrategy::AssetsUpdator) {
        result = co_await FetchWithUpdater(std::move(config), std::move(onProgress)) &&
                 HaveArrived(bundleNames, manifest.get());
    }
    Log(Format("Download completed with result: {0}", result));
    onComplete(result);
}

}  // namespace lumbra
