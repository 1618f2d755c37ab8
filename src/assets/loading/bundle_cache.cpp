/*
 * Opens bundles together with their dependencies, keeps them by name, and closes the temporary
 * ones once their references are gone. Open does this at once and LoadAssetBundleAsync over
 * several frames; both begin with StartOfWalk and record success through Store. `_loadingStatus`
 * lets overlapping loads see each other's progress. Opening adds no reference, so AddRefAll and
 * RemoveRefAll must be called separately, before a release decides by the counts. Resident bundles
 * are not counted and stay open until the destructor.
 */
#include "assets/loading/bundle_cache.h"

#include <algorithm>
#include <climits>
#include <unordered_set>
#include <utility>

#include "assets/loading/bundle_location.h"
#include "assets/loading/damaged_bundles.h"
#include "base/text/strings.h"
#include "engine/async/waits.h"
#include "framework/log/zorv_debug.h"

namespace lumbra {

// Passing false keeps the objects that were loaded from the bundles.
BundleCache::~BundleCache() {
    for (const Bundles* cache : {&tempABCache, &residentABCache}) {
        for (const auto& [name, bundle] : *cache) bundle->Close(false);
    }
}

// A missing entry means NotLoaded, so erasing a name from the map is how other methods allow it to
// be opened again.
BundleCache::ABStatus BundleCache::StatusOf(const std::string& name) const {
    const auto found = _loadingStatus.find(name);
    return found == _loadingStatus.end() ? ABStatus::NotLoaded : found->second;
}

// Looks up without inserting, since a new zero entry would be picked up by ReleaseUnused.
int BundleCache::RefCount(const std::string& name) const {
    const auto found = refs.find(name);
    return found == refs.end() ? 0 : found->second;
}

std::shared_ptr<engine::Bundle> BundleCache::FindAssetBundle(const std::string& name) const {
    for (const Bundles* cache : {&tempABCache, &residentABCache}) {
        if (const auto found = cache->find(name); found != cache->end()) return found->second;
    }
    return nullptr;
}

/// The bundle itself or, if that is open, those of its dependencies that another bundle's unload has closed.
std::vector<std::string> BundleCache::StartOfWalk(const std::string& name) const {
    if (StatusOf(name) != ABStatus::Completed) return {name};
    std::vector<std::string> closed = manifest->GetDependencies(name);
    // Failed dependencies are left out so that they are not walked again on each load. If B is
    // open, C was closed and D has failed, only C remains.
    std::erase_if(closed, [this](const std::string& dependency) {
        return StatusOf(dependency) == ABStatus::Completed || StatusOf(dependency) == ABStatus::Failed;
    });
    return closed;
}

// Sets the cache and the status together, so that Completed means FindAssetBundle can find it.
void BundleCache::Store(const std::string& name, std::shared_ptr<engine::Bundle> bundle) {
    (manifest->IsTemp(name) ? tempABCache : residentABCache)[name] = std::move(bundle);
    _loadingStatus[name] = ABStatus::Completed;
}

void BundleCache::Open(const std::string& name, const std::string& path) {
    std::vector<std::string> queue = StartOfWalk(name);
    for (size_t head = 0; head < queue.size(); ++head) {
        // A copy, because the push_back below may move the queue's elements.
        const std::string next = queue[head];
        // Ends cycles and repeats: a bundle met again after opening is passed over. One that is
        // still Loading is opened here all the same, and OpenOneAsync later gives way to it.
        if (StatusOf(next) == ABStatus::Completed) continue;
        auto bundle = LoadAssetBundle(next);
        if (!bundle) {
            ZORVDebug::LogWarning("[AssetBundleLoader.LoadBundle] LoadAssetBundle Depend failed!  Dump: path=" + path +
                                  " name:" + name);
            // The dependencies of a bundle that did not open are not queued, but the rest of the
            // queue goes on. No Failed status is set, so a later call tries again.
            continue;
        }
        Store(next, std::move(bundle));
        for (std::string& dependency : manifest->GetDependencies(next)) queue.push_back(std::move(dependency));
    }
}

std::shared_ptr<engine::Bundle> BundleCache::LoadAssetBundle(const std::string& name) const {
    const BundlePathResolveResult file = ResolveBundlePath(*manifest, name);
    if (!file.Exists) {
        LogBundleResolveFailure("AssetBundleLoader.LoadAssetBundle", file);
        return nullptr;
    }
    try {
        if (auto bundle = engine::Bundle::Open(file.Path, manifest->offset())) return bundle;
        ZORVDebug::LogError("[AssetBundleLoader.LoadAssetBundle] LoadFromFile returned null. Path=" + file.Path);
    } catch (const std::exception& error) {
        ZORVDebug::LogError("[AssetBundleLoader.LoadAssetBundle] LoadFromFile failed! Path=" + file.Path +
                            " Error:" + error.what());
    }
    // Reached by a null result and by an exception alike, but not when the file could not be
    // located.
    DamagedBundles::Report(file.Path);
    return nullptr;
}

Task<> BundleCache::LoadAssetBundleAsync(std::string name) {
    struct Step {
        std::string name;
        bool expand;
    };
    std::vector<Step> stack;
    std::unordered_set<std::string> visited;
    const auto push = [&](const std::vector<std::string>& names) {
        for (const std::string& each : names) {
            if (visited.insert(each).second) stack.push_back({each, true});
        }
    };

    for (push(StartOfWalk(name)); !stack.empty();) {
        // Copied, since `push` may reallocate the stack while the name is still needed.
        const std::string top = stack.back().name;
        const ABStatus status = StatusOf(top);
        if (status == ABStatus::Loading) {
            // Another routine is opening this bundle. The step stays on the stack, and its status
            // is read again in the next frame.
            co_await engine::NextFrame();
        } else if (status == ABStatus::NotLoaded && std::exchange(stack.back().expand, false)) {
            // The first visit only puts the dependencies on top; the second opens the bundle. If A
            // needs B and C, the stack becomes A, B, C and they open in the order C, B, A.
            // `visited` keeps a shared or circular dependency from being pushed twice.
            push(manifest->GetDependencies(top));
        } else {
            if (status == ABStatus::Failed) {
                ZORVDebug::LogError("[AssetBundleLoader] AssetBundle " + top + " failed to load, skipping");
            }
            // On its own, so that a stopped routine does not leave the bundle `Loading` for good.
            if (status == ABStatus::NotLoaded) co_await engine::Spawn(OpenOneAsync(top));
            stack.pop_back();
        }
    }
}

Task<> BundleCache::OpenOneAsync(std::string name) {
    const BundlePathResolveResult file = ResolveBundlePath(*manifest, name);
    if (!file.Exists) {
        LogBundleResolveFailure("AssetBundleLoader.LoadAssetBundleAsync", file);
        _loadingStatus[name] = ABStatus::Failed;
        co_return;
    }
    // Set before the wait, so that other walks wait for this open instead of starting a second
    // one.
    _loadingStatus[name] = ABStatus::Loading;
    auto bundle = co_await engine::Bundle::OpenAsync(file.Path, manifest->offset());

    if (StatusOf(name) == ABStatus::Completed) {
        // Another load got there first, and may have counted it.
        if (bundle) bundle->Close(false);
    } else if (!bundle) {
        ZORVDebug::LogError("[AssetBundleLoader] AssetBundle.LoadFromFileAsync failed! Path=" + file.Path);
        _loadingStatus[name] = ABStatus::Failed;
        DamagedBundles::Report(file.Path);
    } else {
        Store(name, std::move(bundle));
        refs[name] = 0;
    }
}

// Failed otherwise makes LoadAssetBundleAsync skip the bundle. Other states are left alone, above
// all Loading, which a running routine relies on.
void BundleCache::ForgetFailure(const std::string& name) {
    if (StatusOf(name) == ABStatus::Failed) _loadingStatus.erase(name);
}

std::vector<std::string> BundleCache::CountedWith(const std::string& name) const {
    if (base::IsBlank(name)) return {};
    std::vector<std::string> names = manifest->GetDependencies(name);
    // Comes last, so Release handles the dependencies before the bundle itself.
    names.push_back(name);
    std::erase_if(names, [this](const std::string& each) { return !manifest->IsTemp(each); });
    return names;
}

void BundleCache::AddRefAll(const std::string& name) {
    for (const std::string& each : CountedWith(name)) ++refs[each];
}

void BundleCache::RemoveRefAll(const std::string& name, int count) {
    if (count <= 0) return;
    for (const std::string& each : CountedWith(name)) {
        const auto found = refs.find(each);
        // Raising the count to at least INT_MIN + count first keeps the subtraction from
        // overflowing. Taking 3 from 1 gives -2, which counts as unreferenced; taking 3 from
        // INT_MIN + 1 stops at INT_MIN.
        if (found != refs.end()) found->second = std::max(found->second, INT_MIN + count) - count;
    }
}

void BundleCache::ReleaseUnloadedAssetBundle(const std::string& name, bool destroyLoaded) {
    if (RefCount(name) > 0) return;
    // Searches the temporary cache alone, which is why a resident bundle is left open. The entry
    // is removed before the close, so the cache does not offer a closed bundle.
    const auto cached = tempABCache.extract(name);
    if (!cached) return;
    _loadingStatus.erase(name);
    cached.mapped()->Close(destroyLoaded);
}

void BundleCache::Release(const std::string& name, bool destroyLoaded) {
    // Each name is judged by its own count, so a dependency that another bundle still references
    // stays open.
    for (const std::string& each : CountedWith(name)) ReleaseUnloadedAssetBundle(each, destroyLoaded);
}

void BundleCache::ReleaseUnused(bool destroyLoaded) {
    // Names are gathered first because erasing from `refs` inside the loop over it would
    // invalidate the iterator.
    std::vector<std::string> dirtyList;
    for (const auto& [name, count] : refs) {
        if (count <= 0) dirtyList.push_back(name);
    }
    for (const std::string& name : dirtyList) {
        refs.erase(name);
        Release(name, destroyLoaded);
    }
}

Task<> BundleCache::CloseAsync(std::string name) {
    if (!tempABCache.contains(name)) co_return;
    const auto bundle = FindAssetBundle(name);
    // It leaves the cache in the step that closes it, or a load in between would meet a closed bundle.
    co_await engine::NextFrame();
    bundle->Close(false);
    // During the wait the name may have been removed or given to a newly opened bundle. Its entry
    // and status then belong to someone else and must stay.
    if (FindAssetBundle(name) != bundle) co_return;
    tempABCache.erase(name);
    _loadingStatus.erase(name);
}

void BundleCache::CloseAll(bool destroyLoaded) {
    const Bundles closing = std::exchange(tempABCache, {});
    // Keeps the status of open resident bundles, and forgets failures and loads in progress along
    // with the temporary ones.
    std::erase_if(_loadingStatus, [this](const auto& entry) { return !residentABCache.contains(entry.first); });
    refs.clear();
    for (const auto& [name, bundle] : closing) bundle->Close(destroyLoaded);
}

}  // namespace lumbra
