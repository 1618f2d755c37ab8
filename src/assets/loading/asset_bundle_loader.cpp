/*
 * Turns asset paths into bundle names through the manifest, opens those bundles by way of the
 * BundleCache, and reads assets out of them at once or in routines on the host. UseManifest has to
 * succeed first, since the loads stop at a missing manifest. A load holds a reference while it
 * reads; autoRelease gives it back afterwards, and otherwise it stays counted until UnloadN takes
 * it away. A successful predownload also clears recorded failures, so that they no longer hold
 * back a later load.
 */
#include "assets/loading/asset_bundle_loader.h"

#include "assets/loading/host_check.h"
#include "assets/loading/logged_error.h"
#include "base/scope_guard.h"
#include "base/text/strings.h"
#include "engine/assets/asset_slot.h"

namespace lumbra {

std::optional<Error> AssetBundleLoader::UseManifest(std::shared_ptr<IBundleManifest> manifest,
                                                    Handle<engine::Component> host) {
    // Refused before anything changes, so an earlier manifest and host stay in use.
    if (!manifest) return LoggedError("[AssetBundleLoader.UseManifest] manifest can not be null!");
    _host = std::move(host);
    _bundles->manifest = std::move(manifest);
    // Goes to the engine directly and not through _bundles, so the cache's own entries and counts
    // are not touched here.
    engine::Bundle::CloseAll(false);
    return {};
}

// An empty result means go on. Callers that return nothing can drop the error, because it has been
// logged by then.
std::optional<Error> AssetBundleLoader::CheckManifest(std::string_view operation) const {
    if (_bundles->manifest) return {};
    return LoggedError(
        Format("[AssetBundleLoader.{0}] manifest is null! Need call UseManifest before Load!", operation));
}

// The host is tested at each call and not once in UseManifest, because it can be destroyed or
// switched off in between.
std::optional<Error> AssetBundleLoader::CheckManifestAndHost(std::string_view operation) const {
    if (auto error = CheckManifest(operation)) return error;
    if (CanRunRoutines(_host)) return {};
    return LoggedError(Format("[AssetBundleLoader.{0}] host is null, destroyed or inactive!", operation));
}

// Takes a path, not a bundle name, and looks it up as spelled: lower-casing is up to the caller.
Fallible<std::shared_ptr<engine::Bundle>> AssetBundleLoader::LoadBundle(const std::string& bundle) {
    if (auto error = CheckManifest("LoadBundle")) return {nullptr, error};
    const auto [name, error] = _bundles->manifest->TryGetBundle(bundle);
    if (error) return {nullptr, LoggedError(*error)};

    // Open reports nothing here, so success is judged by whether the cache holds the bundle
    // afterwards.
    _bundles->Open(name, bundle);
    if (auto opened = _bundles->FindAssetBundle(name)) return {opened, {}};
    return {nullptr,
            LoggedError("[AssetBundleLoader.LoadBundle] LoadAssetBundle failed! Bundle:" + name + " path=" + bundle)};
}

// Runs `read` once the bundle is open, and returns the bundle's name, which is what UnLoad and
// UnloadN take. "UI/Icons" is looked up as "ui/icons".
template <class Result, class Read>
LoadResult<Result> AssetBundleLoader::LoadFromBundle(const std::string& path, bool autoRelease, Read read) {
    if (auto error = CheckManifest("Load")) return {.error = error};
    const std::string lowerPath = base::ToLower(path);
    // A lookup error is passed over here because LoadBundle repeats the lookup and returns it. The
    // guard then takes back what was counted under this name.
    const std::string name = _bundles->manifest->TryGetBundle(lowerPath).first;
    _bundles->AddRefAll(name);
    base::ScopeGuard release([&] { _bundles->RemoveRefAll(name); });

    const auto [bundle, error] = LoadBundle(lowerPath);
    if (error) return {.error = error};
    // Reached after a successful open, so a failed load gives its reference back even when
    // autoRelease is false. With autoRelease the guard fires after `read` has produced the result.
    if (!autoRelease) release.Dismiss();
    return {.result = read(*bundle), .bundleName = name};
}

// The parameters are taken by value because the routine outlives the call that made it. A path
// that the manifest does not know ends in a log entry without a callback.
template <class Result, class Read>
Task<> AssetBundleLoader::LoadFromBundleAsync(std::string path, bool autoRelease, Read read,
                                              Callback<void(Result)> onResult) {
    const auto [name, error] = _bundles->manifest->TryGetBundle(path);
    if (error) {
        ZORVDebug::LogError(*error);
        co_return;
    }
    co_await _bundles->LoadAssetBundleAsync(name);
    // Nothing was counted during the waits, so an unload may have closed some of it again.
    if (_bundles->StatusOf(name) != ABStatus::Failed) _bundles->Open(name, path);

    // Stays a null asset or an empty list if the bundle could not be opened, and onResult is
    // called with that.
    Result result;
    if (const auto bundle = _bundles->FindAssetBundle(name)) {
        // Not before the opens, each of which sets its count to 0.
        _bundles->AddRefAll(name);
        // Lives across the wait below, so the bundle stays counted while the read is under way.
        base::ScopeGuard release([&] { _bundles->RemoveRefAll(name); });
        result = co_await read(*bundle);
        if (!autoRelease) release.Dismiss();
    }
    // The guard's scope has ended, so with autoRelease the reference is already gone when the
    // callback runs.
    onResult(std::move(result));
}

LoadResult<IAssetLoader::Asset> AssetBundleLoader::Load(const base::TypeInfo& type, const std::string& path,
                                                        const std::string& fileName, bool autoRelease) {
    // Capturing by reference is enough, as `read` is called before LoadFromBundle returns.
    return LoadFromBundle<Asset>(path, autoRelease, [&](engine::Bundle& from) { return from.Load(fileName, type); });
}

LoadResult<IAssetLoader::AssetList> AssetBundleLoader::LoadAll(const base::TypeInfo& type, const std::string& path,
                                                               bool autoRelease) {
    return LoadFromBundle<AssetList>(path, autoRelease, [&](engine::Bundle& from) { return from.LoadAll(type); });
}

std::optional<Error> AssetBundleLoader::LoadAsync(const std::string& path, Callback<void(Asset)> onResult) {
    // Asks for the base type and for autoRelease, so this load leaves no reference to give back.
    return LoadAsync(base::TypeOf<engine::Object>(), path, "", std::move(onResult), true);
}

std::optional<Error> AssetBundleLoader::LoadAsync(const base::TypeInfo&, const std::string&, Callback<void(Asset)>) {
    return {};
}

std::optional<Error> AssetBundleLoader::LoadAsync(const base::TypeInfo& type, const std::string& bundle,
                                                  const std::string& fileName, Callback<void(Asset)> onResult,
                                                  bool autoRelease) {
    // The returned error covers the start alone. What goes wrong later shows up in the log or as
    // an empty result.
    if (auto error = CheckManifestAndHost("LoadAsync")) return error;
    const std::string path = base::ToLower(bundle);
    ZORVDebug::LogFormat("LoadAsync path:{0} file{1}", path, fileName);
    // Runs after this call has returned, so fileName is copied. `type` is held by reference and
    // must outlive the routine.
    const auto read = [&type, fileName](engine::Bundle& from) { return from.LoadAsync(fileName, type); };
    _host->StartRoutine(LoadFromBundleAsync<Asset>(path, autoRelease, read, std::move(onResult)));
    return {};
}

std::optional<Error> AssetBundleLoader::LoadAllAsync(const base::TypeInfo& type, const std::string& bundle,
                                                     Callback<void(AssetList)> onResult, bool autoRelease) {
    if (auto error = CheckManifestAndHost("LoadAllAsync")) return error;
    const auto read = [&type](engine::Bundle& from) { return from.LoadAllAsync(type); };
    _host->StartRoutine(LoadFromBundleAsync<AssetList>(base::ToLower(bundle), autoRelease, read, std::move(onResult)));
    return {};
}

void AssetBundleLoader::UnLoad(const std::string& bundleName, bool unloadAllLoadedObjects) {
    if (!CheckManifest("UnLoad")) _bundles->Release(bundleName, unloadAllLoadedObjects);
}

void AssetBundleLoader::UnLoadAsync(const std::string& bundleName, bool /*unloadAllLoadedObjects*/) {
    if (!CheckManifestAndHost("UnLoadAsync")) _host->StartRoutine(_bundles->CloseAsync(bundleName));
}

void AssetBundleLoader::UnLoadAll(bool unloadAllLoadedObjects) {
    _bundles->CloseAll(unloadAllLoadedObjects);
    // Comes after the closing, so that assets which lost their last use through it can go too.
    engine::ReleaseUnusedAssets();
    ZORVDebug::LogWarning("UnLoad All AssetBundle");
}

void AssetBundleLoader::ReleaseUnusedAssetBundle(bool unloadAllLoadedObjects) {
    _bundles->ReleaseUnused(unloadAllLoadedObjects);
}

// A negative num stands for the whole count: with 3 references, -1 removes 3, while 1 leaves 2.
// UnLoad then hands the bundle to the cache's Release.
void AssetBundleLoader::UnloadN(const std::string& bundleName, int num, bool unloadAllLoadedObjects) {
    if (CheckManifest("UnloadN")) return;
    _bundles->RemoveRefAll(bundleName, num < 0 ? _bundles->RefCount(bundleName) : num);
    UnLoad(bundleName, unloadAllLoadedObjects);
}

std::vector<std::string> AssetBundleLoader::CheckBundleDownloadNeeds(const std::string& bundleName) const {
    // An empty list therefore means either that nothing is missing or that there is no manifest;
    // the log tells them apart.
    if (CheckManifest("CheckBundleDownloadNeeds")) return {};
    return OnDemandAssetDownloader::CheckMissingBundles(bundleName, *_bundles->manifest);
}

void AssetBundleLoader::PredownloadBundle(const std::string& bundleName, std::vector<std::string> downloadUrls,
                                          std::optional<std::string> currentVersion, Callback<void(float)> onProgress,
                                          Callback<void(bool)> onComplete, DownloadStrategy strategy) {
    // The callback runs before this method returns in this case, and it is called without a test,
    // so it must not be null.
    if (CheckManifestAndHost("PredownloadBundle")) return onComplete(false);
    // Not on the host, so that it can still report false when the host goes.
    engine::StartDetached(RunPredownload(bundleName, {std::move(downloadUrls), std::move(currentVersion), _host},
                                         std::move(onProgress), std::move(onComplete), strategy));
}

Task<> AssetBundleLoader::RunPredownload(std::string bundleName, OnDemandAssetDownloader::DownloadConfig config,
                                         Callback<void(float)> onProgress, Callback<void(bool)> onComplete,
                                         DownloadStrategy strategy) {
    ZORVDebug::Log("[PredownloadBundle] Starting predownload for bundle: " + bundleName);
    const std::vector<std::string> missing = CheckBundleDownloadNeeds(bundleName);
    // Starts as true because having nothing to fetch counts as success.
    bool succeeded = true;
    if (missing.empty()) {
        ZORVDebug::Log("[PredownloadBundle] Bundle " + bundleName + " and all dependencies already exist");
    } else {
        co_await OnDemandAssetDownloader::DownloadMissingBundles(
            missing, _bundles->manifest, config, onProgress, [&](bool result) { succeeded = result; }, strategy);
        ZORVDebug::Log(
            Format("[PredownloadBundle] Predownload completed for {0} with result: {1}", bundleName, succeeded));
    }
    if (succeeded) {
        // LoadFromBundleAsync does not open a bundle marked as Failed, so a mark from before the
        // files arrived must go. This also runs when nothing was missing.
        for (const auto& name : BundleAndDependencies(*_bundles->manifest, bundleName)) _bundles->ForgetFailure(name);
    }
    onComplete(succeeded);
}

}  // namespace lumbra
