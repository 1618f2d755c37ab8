/*
 * Opens asset bundles from disk, counts references to them and reads assets and scene paths out of
 * them. The functions share one LoaderState, which holds the configuration, the manifest, the open
 * bundles, their counts and the asynchronous loads. In bundle mode the configuration must be set
 * and LoadInfo called before a load. Loading a bundle that is not yet complete counts it and its
 * dependencies; an unload takes those counts back and closes bundles left without any, unless an
 * asset request is pending. Outside bundle mode, loads go to the configuration's delegates.
 */
#include "assets/legacy/asset_loader.h"

#include <algorithm>

#include "assets/legacy/loader_state.h"
#include "base/files/files.h"
#include "engine/application.h"
#include "engine/assets/asset_slot.h"
#include "framework/guards.h"
#include "framework/log/d.h"
#include "framework/util/util.h"

namespace lumbra::Framework::StaleAsset {
namespace {

using BundlePtr = AssetLoader::BundlePtr;
using engine::Application;
using engine::Console;

LoaderState& State() { return LoaderState::Get(); }

BundlePtr OpenFile(const std::string& path) { return engine::Bundle::Open(path, State().configuration.assetLength); }

BundlePtr OpenAndCache(const std::string& name) {
    BundlePtr bundle = OpenFile(AssetLoader::GetAssetBundleFilePath(name));
    // A failed open leaves no entry, so the next load tries the file again.
    if (bundle) State().caches[name] = bundle;
    return bundle;
}

void LoadDependenciesInternal(const std::string& bundleName) {
    // The list is not followed any further, so this relies on the manifest naming indirect
    // dependencies too.
    for (const std::string& dependency : AssetLoader::GetDependencies(bundleName)) {
        // Counted even when the dependency is cached or fails to open, so that RemoveRefAll can
        // take back one for each.
        AssetLoader::AddRef(dependency);
        // One that is still opening cannot be waited for, and without it the assets would lack their references.
        if (const auto pending = AssetLoader::AsyncOperation(dependency)) pending->Force();
        // After Force the second check moves the finished bundle to the caches. It is true for a
        // failed one as well, so the file is not opened again.
        if (AssetLoader::BundleInCaches(dependency) || AssetLoader::BundleInProgress(dependency)) continue;
        if (OpenAndCache(dependency)) continue;
        D::LogWarningFormat("load bundle failed {0}", AssetLoader::GetAssetBundleFilePath(dependency));
    }
}

BundlePtr LoadInternal(const std::string& bundleName) {
    AssetLoader::AddRef(bundleName);
    if (BundlePtr cached = AssetLoader::GetAssetBundleInternal(bundleName)) return cached;
    if (AssetLoader::BundleInProgress(bundleName)) return nullptr;
    BundlePtr bundle = OpenAndCache(bundleName);
    if (!bundle) D::LogErrorFormat("加载 {0}  失败", AssetLoader::reverseNaming(bundleName));
    return bundle;
}

/// What `read` takes from the bundle, which is loaded if need be.
template <class Result, class Read>
Result ReadFromBundle(const std::string& bundleName, bool autoRelease, const Read& read) {
    // Read before LoadBundle, which can make the bundle complete and adds references only if it
    // was not.
    const bool wasLoaded = AssetLoader::BundleFullLoaded(bundleName);
    const BundlePtr bundle = AssetLoader::LoadBundle(bundleName);
    if (!bundle) return {};
    // With autoRelease the counts end where they began; without it they end one higher. A complete
    // bundle gets that one here, since LoadBundle added none. Otherwise LoadBundle has added it,
    // and Unload below takes it back on autoRelease. From a count of 0, the two settings end at 0
    // and 1.
    if (wasLoaded && !autoRelease) AssetLoader::AddRefAll(bundleName);
    Result result = read(*bundle);
    if (!wasLoaded && autoRelease) AssetLoader::Unload(bundleName, false);
    return result;
}

}  // namespace

LoaderState& LoaderState::Get() {
    static LoaderState state;
    return state;
}

bool LoaderState::CanLoad(const std::string& bundleName) const {
    if (bundleName.empty()) {
        Console::Error("[AssetLoader] A load was given no bundle name.");
        return false;
    }
    if (AssetLoader::isAssetBundleMode() && !manifest) {
        Console::Error(Format("[AssetLoader] {0} cannot be loaded without a manifest: call LoadInfo.", bundleName));
        return false;
    }
    return true;
}

bool RequireDelegate(const base::CallbackBase& delegate) {
    if (!delegate.IsAlive()) Console::Error("[AssetLoader] The configuration lacks a delegate of editor mode.");
    return delegate.IsAlive();
}

AssetLoader::AssetConfiguration& AssetLoader::assetConfiguration() { return State().configuration; }

void AssetLoader::SetAssetConfiguration(AssetConfiguration configuration) {
    State().configuration = std::move(configuration);
}

bool AssetLoader::isAssetBundleMode() {
    return assetConfiguration().assetEnv == RuntimeConfiguration::AssetEnv::AssetBundle;
}

std::string AssetLoader::GetExternalAssetBundleFilePath(const std::string& bundle) {
    return Format("{0}/{1}", assetConfiguration().searchPath, bundle);
}

std::string AssetLoader::GetInternalAssetBundleFilePath(const std::string& bundle) {
    return Format("{0}/{1}/{2}", Application::BuiltinFolder(), Util::GetPlatformName(), bundle);
}

std::string AssetLoader::GetAssetBundleFilePath(const std::string& bundle) {
    const std::string external = GetExternalAssetBundleFilePath(bundle);
    // A file in the search path takes the place of the built-in one of the same name. With neither
    // present, the built-in path comes back and the open fails there.
    return base::FileExists(external) ? external : GetInternalAssetBundleFilePath(bundle);
}

void AssetLoader::LoadInfo() {
    if (!isAssetBundleMode()) return;
    const std::string path = GetAssetBundleFilePath(Util::GetManifestFileName());
    const std::string streamingPath = "streaming path " + Application::BuiltinFolder();
    D::LogFormat("load bundle {0}", path);
    D::Log(streamingPath);

    // Opened outside the caches and counts, so UnloadUnusedAssetBundle never sees it and it has to
    // be closed below.
    const BundlePtr bundle = OpenFile(path);
    if (!bundle) {
        D::LogErrorFormat("load bundle failed {0}", path);
        return D::LogError(streamingPath);
    }
    State().manifest = bundle->Load<engine::BundleIndex>(engine::BundleIndex::kEntryName);
    if (!State().manifest) {
        D::LogFormat("load AssetBundleManifest failed {0}", path);
        return D::Log(streamingPath);
    }
    // False closes the file but keeps the manifest object that was just read.
    bundle->Close(false);
    engine::ReleaseUnusedAssets();
}

std::vector<std::string> AssetLoader::GetDependencies(const std::string& bundleName) {
    if (State().manifest) return State().manifest->AllDependencies(bundleName);
    Console::Error(Format("[AssetLoader] The dependencies of {0} are unknown without a manifest.", bundleName));
    return {};
}

BundlePtr AssetLoader::LoadBundle(const std::string& bundleName) {
    if (!isAssetBundleMode() || !State().CanLoad(bundleName)) return nullptr;
    // A complete bundle is returned without a new reference; callers that keep it must add one, as
    // ReadFromBundle does.
    if (BundleFullLoaded(bundleName)) return GetAssetBundleInternal(bundleName);
    LoadDependenciesInternal(bundleName);
    return LoadInternal(bundleName);
}

std::optional<std::string> AssetLoader::LoadScene(const std::string& bundleName, int index) {
    if (!isAssetBundleMode()) {
        const auto& load = assetConfiguration().getScenePathImpl;
        if (!State().CanLoad(bundleName) || !RequireDelegate(load)) return std::nullopt;
        return load(bundleName, index);
    }
    const BundlePtr bundle = LoadBundle(bundleName);
    if (!bundle) return std::nullopt;
    const std::vector<std::string> paths = bundle->ScenePaths();
    return Safe::IsOutOfRange(paths, index) ? std::nullopt : std::optional(paths[index]);
}

LoadedAsset AssetLoader::LoadAsset(const base::TypeInfo& type, const std::string& bundleName,
                                   const std::string& assetName, bool autoRelease) {
    if (!isAssetBundleMode()) {
        const auto& load = assetConfiguration().loadAssetImpl;
        return State().CanLoad(bundleName) && RequireDelegate(load) ? load(bundleName, assetName, type) : nullptr;
    }
    return ReadFromBundle<LoadedAsset>(bundleName, autoRelease,
                                       [&](engine::Bundle& bundle) { return bundle.Load(assetName, type); });
}

std::optional<LoadedAssets> AssetLoader::LoadAllAsset(const base::TypeInfo& type, const std::string& bundleName,
                                                      bool autoRelease) {
    if (!isAssetBundleMode()) {
        const auto& load = assetConfiguration().loadAssetsImpl;
        if (!State().CanLoad(bundleName) || !RequireDelegate(load)) return std::nullopt;
        return load(bundleName, type);
    }
    return ReadFromBundle<std::optional<LoadedAssets>>(bundleName, autoRelease,
                                                       [&](engine::Bundle& bundle) { return bundle.LoadAll(type); });
}

LoadedAsset AssetLoader::LoadAsset(const base::TypeInfo& type, const std::string& bundleName,
                                   const std::string& assetName) {
    // In bundle mode this form opens nothing: the bundle must be complete already. Each call that
    // goes on then adds references through ReadFromBundle, to be given back with Unload.
    if (isAssetBundleMode() && !(State().CanLoad(bundleName) && BundleFullLoaded(bundleName))) return nullptr;
    return LoadAsset(type, bundleName, assetName, false);
}

void AssetLoader::AddRef(const std::string& bundleName) { ++State().refs[bundleName]; }

void AssetLoader::RemoveRef(const std::string& bundleName) {
    // Looking first keeps operator[] from creating an entry for a bundle that has no count.
    if (State().refs.contains(bundleName)) --State().refs[bundleName];
}

void AssetLoader::AddRefAll(const std::string& bundleName) {
    AddRef(bundleName);
    for (const std::string& dependency : GetDependencies(bundleName)) AddRef(dependency);
}

void AssetLoader::RemoveRefAll(const std::string& bundleName) {
    RemoveRef(bundleName);
    for (const std::string& dependency : GetDependencies(bundleName)) RemoveRef(dependency);
}

void AssetLoader::Unload(const std::string& bundleName, bool unloadAllLoadedObjects) {
    UnloadN(bundleName, 1, unloadAllLoadedObjects);
}

void AssetLoader::UnloadN(const std::string& bundleName, int num, bool unloadAllLoadedObjects) {
    if (bundleName.empty()) return Console::Error("UnloadN bundleName is null or empty");
    if (!isAssetBundleMode() || !State().manifest) return;
    // A negative number means every reference the bundle itself has. With 3 of them, a shared
    // dependency at 5 goes down to 2 and stays open.
    if (num < 0) num = Safe::Get(State().refs, bundleName);
    for (int i = 0; i < num; ++i) RemoveRefAll(bundleName);
    // This sweeps all counted bundles, not just the one named, and runs even when num is 0.
    UnloadUnusedAssetBundle(unloadAllLoadedObjects);
}

void AssetLoader::UnloadUnusedAssetBundle(bool unloadAllLoadedObjects) {
    // Names are gathered first because erasing from refs inside the loop would invalidate its
    // iterator.
    std::vector<std::string> dirtyList;
    for (const auto& [name, count] : State().refs) {
        if (count > 0) continue;
        if (const Request request = GetAssetAsyncLoadInfo(name)) {
            // While an asset request for it is pending, the bundle is neither closed nor
            // forgotten; its entry waits for a later sweep.
            request->Silence();
        } else {
            dirtyList.push_back(name);
        }
    }
    for (const std::string& name : dirtyList) {
        State().refs.erase(name);
        // extract takes the bundle out of the cache before it is closed, and gives an empty node
        // if it is not cached.
        if (const auto cached = State().caches.extract(name)) cached.mapped()->Close(unloadAllLoadedObjects);
    }
}

void AssetLoader::UnloadAll() {
    LoaderState& state = State();
    state.asyncLoadBundleInfoList.clear();
    state.asyncLoadAssetInfoList.clear();
    // Left alone, these would open later and never be closed.
    for (const auto& [name, pending] : std::exchange(state.bundleInProgress, {})) pending.Force();
    state.caches.clear();
    state.refs.clear();
    // The next load in bundle mode needs LoadInfo again; the configuration is kept.
    state.manifest = nullptr;
    engine::Bundle::CloseAll(true);
    engine::ReleaseUnusedAssets();
}

bool AssetLoader::BundleInCaches(const std::string& name) { return State().caches.contains(name); }

bool AssetLoader::BundleFullLoaded(const std::string& name) {
    return BundleInCaches(name) && std::ranges::all_of(GetDependencies(name), BundleInCaches);
}

BundlePtr AssetLoader::GetAssetBundleInternal(const std::string& name) { return Safe::Get(State().caches, name); }

std::optional<engine::PendingBundle> AssetLoader::AsyncOperation(const std::string& name) {
    const auto found = State().bundleInProgress.find(name);
    // The caller gets a copy, which stays usable after BundleInProgress erases the entry.
    return found == State().bundleInProgress.end() ? std::nullopt : std::optional(found->second);
}

// Asking also finishes the job: the first call after the operation is done moves its bundle to the
// caches, or warns of a failure, and still answers true. The next call answers false, so true does
// not mean that the bundle is still opening.
bool AssetLoader::BundleInProgress(const std::string& name) {
    const auto pending = AsyncOperation(name);
    if (!pending) return false;
    if (!pending->IsDone()) return true;

    State().bundleInProgress.erase(name);
    if (BundlePtr bundle = pending->Result()) {
        State().caches[name] = std::move(bundle);
    } else {
        D::LogWarningFormat("load bundle async failed {0}", GetAssetBundleFilePath(name));
    }
    return true;
}

}  // namespace lumbra::Framework::StaleAsset
