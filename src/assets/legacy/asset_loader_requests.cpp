/*
 * Queues asynchronous loads and moves them on by one step per frame. `Submit` puts a request in
 * the bundle queue, or straight into the asset queue if its files are open; the bundle stage opens
 * the files, and the asset stage loads, calls back, releases if asked and recycles the request. In
 * editor mode the bundle queue alone is worked off, by delegates. The queues, the pool of used
 * requests and the bundles being opened are shared through `LoaderState`, so callbacks can change
 * them in the middle of a pass.
 */
#include <algorithm>

#include "assets/legacy/loader_state.h"
#include "engine/async/waits.h"
#include "engine/loop/console.h"
#include "engine/scene/scenes.h"
#include "framework/empty.h"

// The asynchronous loads of `AssetLoader`. A request passes the bundle stage and then the asset stage.

namespace lumbra::Framework::StaleAsset {
namespace {

using AsyncLoadInfo = AssetLoader::AsyncLoadInfo;
using Request = AssetLoader::Request;
using Queue = LoaderState::Queue;

// Also marks that the routines have been started.
Handle<engine::SceneObject> hostObject;

LoaderState& State() { return LoaderState::Get(); }

// Reuses a pooled request where there is one. The assignment replaces all of its members, so
// nothing of its former use survives.
Request GetAsyncLoadInfo(AsyncLoadInfo content) {
    auto& pool = State().asyncLoadInfoCacheList;
    if (pool.empty()) return std::make_shared<AsyncLoadInfo>(std::move(content));
    Request request = std::move(pool.front());
    pool.pop_front();
    *request = std::move(content);
    return request;
}

// The request must have left its queue before this, or one object would be queued and up for reuse
// at once.
void RecycleAsyncLoadInfo(const Request& request) {
    request->Reset();
    State().asyncLoadInfoCacheList.push_back(request);
}

void Submit(AsyncLoadInfo content) {
    const Request request = GetAsyncLoadInfo(std::move(content));
    const bool isLoaded = AssetLoader::isAssetBundleMode() && AssetLoader::BundleFullLoaded(request->bundleName);
    // The bundle stage, which otherwise takes the references, is skipped here, so they have to be
    // taken now.
    if (isLoaded) AssetLoader::AddRefAll(request->bundleName);
    (isLoaded ? State().asyncLoadAssetInfoList : State().asyncLoadBundleInfoList).push_back(request);
}

void LoadAsyncInternal(const std::string& name) {
    // Counted before the check, so a request holds its reference also on a bundle that is open or
    // being opened for another one.
    AssetLoader::AddRef(name);
    if (AssetLoader::BundleInCaches(name) || AssetLoader::BundleInProgress(name)) return;
    const std::string path = AssetLoader::GetAssetBundleFilePath(name);
    State().bundleInProgress.emplace(name, engine::Bundle::OpenAsync(path, State().configuration.assetLength));
}

// The callbacks decide, not `assetName`: in the asset stage a request without any callback takes
// the branch for all assets.
bool WantsOneAsset(const AsyncLoadInfo& request) { return request.assetCallback || request.assetCallbackWithParam; }

/// Takes a copy of the request, because the callback may set off a sweep that clears the original.
void CallBack(AsyncLoadInfo request, const LoadedAsset& asset, const LoadedAssets& assets) {
    // All four are called though at most one is set, which relies on a call to an unset one doing
    // nothing.
    request.assetCallback(asset);
    request.allAssetCallback(assets);
    request.assetCallbackWithParam(asset, request.param);
    request.allAssetCallbackWithParam(assets, request.param);
}

void Drop(Queue& queue, const Request& request) {
    // Recycles just what was still queued, so a request that a callback has already removed does
    // not enter the pool twice.
    if (std::erase(queue, request) > 0) RecycleAsyncLoadInfo(request);
}

// The first step asks for the files, and later steps wait until none is in progress. `CanLoad` is
// asked again on each step.
void StepBundleStage(const Request& request) {
    const std::string& name = request->bundleName;
    if (!State().CanLoad(name)) return Drop(State().asyncLoadBundleInfoList, request);

    std::vector<std::string> files = AssetLoader::GetDependencies(name);
    // The bundle itself goes before its dependencies.
    files.insert(files.begin(), name);
    if (!std::exchange(request->flag, true)) {
        // Runs once per request, because each call adds a reference.
        std::ranges::for_each(files, LoadAsyncInternal);
    } else if (std::ranges::none_of(files, AssetLoader::BundleInProgress)) {
        // `BundleInProgress` answers true when it caches a finished bundle, and `none_of` stops at
        // the first true. If three files are found finished together, three steps cache one each
        // and the fourth moves the request on, unless other callers cache some in between. A file
        // that failed is not noticed here but in the asset stage, by its missing bundle.
        std::erase(State().asyncLoadBundleInfoList, request);
        State().asyncLoadAssetInfoList.push_back(request);
    }
}

// Starts the load on the first step and polls it from then on. The bundle is looked up just for
// the start.
void StepAssetStage(const Request& request) {
    auto& one = request->assetOperation;
    auto& all = request->allAssetOperation;
    if (!one && !all) {
        const auto bundle = AssetLoader::GetAssetBundleInternal(request->bundleName);
        if (!bundle) return Drop(State().asyncLoadAssetInfoList, request);
        if (WantsOneAsset(*request)) {
            one = bundle->LoadAsync(request->assetName, *request->type);
        } else {
            all = bundle->LoadAllAsync(*request->type);
        }
    }
    // Just one of the two has begun; the other must not report itself done.
    if (!one.IsDone() && !all.IsDone()) return;

    // The request stays queued during the callback, so that the erase below can tell whether the
    // callback has removed it.
    engine::Guarded([&] { CallBack(*request, one ? one.Result() : nullptr, all ? all.Result() : LoadedAssets()); });
    // If the callback has unloaded everything, the request is gone and so are its references.
    if (std::erase(State().asyncLoadAssetInfoList, request) == 0) return;
    // Comes after the callback, which can thus still use the bundle, and before the recycling,
    // which clears both release settings.
    if (request->autoRelease) AssetLoader::Unload(request->bundleName, request->unloadAllLoadedObjects);
    RecycleAsyncLoadInfo(request);
}

// Answers through the configured delegates. A request without a callback loads nothing.
void AnswerInEditor(const AsyncLoadInfo& request) {
    if (!State().CanLoad(request.bundleName)) return;
    const AssetLoader::AssetConfiguration& editor = State().configuration;
    if (WantsOneAsset(request)) {
        if (!RequireDelegate(editor.loadAssetImpl)) return;
        CallBack(request, editor.loadAssetImpl(request.bundleName, request.assetName, *request.type), {});
    } else if (request.allAssetCallback || request.allAssetCallbackWithParam) {
        if (!RequireDelegate(editor.loadAssetsImpl)) return;
        CallBack(request, nullptr, editor.loadAssetsImpl(request.bundleName, *request.type));
    }
}

void StepInEditor(const Request& request) {
    // The first step just sets the flag, so the answer comes a frame later, as a real load would
    // not answer at once either.
    if (!std::exchange(request->flag, true)) return;
    engine::Guarded([&] { AnswerInEditor(*request); });
    Drop(State().asyncLoadBundleInfoList, request);
}

/// Gives every request of the queue a step in every frame, also those that join it during the pass.
Task<> WorkOff(Queue* queue, void (*step)(const Request&)) {
    // The queue is held by pointer across frames and must outlive the routine.
    for (;;) {
        for (size_t i = 0; i < queue->size();) {
            // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the step changes the queue.
            const Request request = (*queue)[i];
            step(request);
            // Moves on only if the request is still in its place. When the first of A, B, C leaves
            // the queue, B slides to index 0, and raising the index would skip it for this frame.
            if (i < queue->size() && (*queue)[i] == request) ++i;
        }
        co_await engine::NextFrame();
    }
}

}  // namespace

// Drops the parameters too, so the request no longer holds on to them.
void AsyncLoadInfo::Silence() {
    assetCallback = nullptr;
    allAssetCallback = nullptr;
    assetCallbackWithParam = nullptr;
    allAssetCallbackWithParam = nullptr;
    param = ObjectArray();
}

// Relies on these three being the first members, in this order; the rest fall back to their
// defaults. The new value is complete before it is assigned, so moving the names out of the same
// object works.
AsyncLoadInfo& AsyncLoadInfo::Reset() { return *this = {std::move(bundleName), std::move(assetName), type}; }

// The mode is read here once to choose the routines, so it must be configured beforehand; a later
// change does not swap them.
void AssetLoader::Initialize() {
    if (hostObject) return;
    hostObject = engine::SceneObject::Create();
    const auto host = hostObject->AddComponent<Empty>();
    // The host has to outlive scene changes, since the routines run on its component.
    engine::Scenes::KeepAcrossLoads(*hostObject);
    if (isAssetBundleMode()) {
        host->StartRoutine(WorkOff(&State().asyncLoadBundleInfoList, StepBundleStage));
        host->StartRoutine(WorkOff(&State().asyncLoadAssetInfoList, StepAssetStage));
    } else {
        host->StartRoutine(WorkOff(&State().asyncLoadBundleInfoList, StepInEditor));
    }
}

// The type is kept by address, so it must live until the request is finished.
void AssetLoader::LoadAssetAsync(const base::TypeInfo& type, std::string bundleName, std::string assetName,
                                 bool autoRelease, bool unloadAllLoadedObjects, AssetCallback assetCallback) {
    Submit({.bundleName = std::move(bundleName),
            .assetName = std::move(assetName),
            .type = &type,
            .assetCallback = std::move(assetCallback),
            .autoRelease = autoRelease,
            .unloadAllLoadedObjects = unloadAllLoadedObjects});
}

void AssetLoader::LoadAssetAsync(const base::TypeInfo& type, std::string bundleName, std::string assetName,
                                 bool autoRelease, bool unloadAllLoadedObjects, AssetCallbackWithParam assetCallback,
                                 ObjectArray param) {
    Submit({.bundleName = std::move(bundleName),
            .assetName = std::move(assetName),
            .type = &type,
            .assetCallbackWithParam = std::move(assetCallback),
            .autoRelease = autoRelease,
            .unloadAllLoadedObjects = unloadAllLoadedObjects,
            .param = std::move(param)});
}

// Leaves `assetName` empty; the kind of callback is what selects the load of all assets.
void AssetLoader::LoadAllAssetAsync(const base::TypeInfo& type, std::string bundleName, bool autoRelease,
                                    bool unloadAllLoadedObjects, AllAssetCallback allAssetCallback) {
    Submit({.bundleName = std::move(bundleName),
            .type = &type,
            .allAssetCallback = std::move(allAssetCallback),
            .autoRelease = autoRelease,
            .unloadAllLoadedObjects = unloadAllLoadedObjects});
}

void AssetLoader::LoadAllAssetAsync(const base::TypeInfo& type, std::string bundleName, bool autoRelease,
                                    bool unloadAllLoadedObjects, AllAssetCallbackWithParam allAssetCallback,
                                    ObjectArray param) {
    Submit({.bundleName = std::move(bundleName),
            .type = &type,
            .allAssetCallbackWithParam = std::move(allAssetCallback),
            .autoRelease = autoRelease,
            .unloadAllLoadedObjects = unloadAllLoadedObjects,
            .param = std::move(param)});
}

// Requests submitted before `Initialize` count as well, and keep this true until the routines work
// them off.
bool AssetLoader::isWorking() {
    return !State().asyncLoadBundleInfoList.empty() || !State().asyncLoadAssetInfoList.empty();
}

// Searches the asset queue alone, so a request whose bundle is still being opened is not found.
Request AssetLoader::GetAssetAsyncLoadInfo(const std::string& name) {
    if (name.empty()) return nullptr;
    const auto found = std::ranges::find(State().asyncLoadAssetInfoList, name, &AsyncLoadInfo::bundleName);
    return found == State().asyncLoadAssetInfoList.end() ? nullptr : *found;
}

}  // namespace lumbra::Framework::StaleAsset
