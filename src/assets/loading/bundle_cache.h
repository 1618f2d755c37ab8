#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "assets/loading/bundle_manifest.h"
#include "engine/bundles/bundle.h"
#include "framework/vocabulary.h"

namespace lumbra {

/// The bundles that one loader has open, with their states and reference counts, by file name.
///
/// Only temporary bundles are counted and closed. All but the queries need a manifest. Shared by its loader and
/// its own tasks. Main thread only.
class BundleCache : public base::Object {
public:
    enum class ABStatus { Completed = 0, Loading = 1, NotLoaded = 2, Failed = 3 };

    /// Closes what is still open, which nobody else could.
    ~BundleCache() override;

    std::shared_ptr<IBundleManifest> manifest;

    [[nodiscard]] ABStatus StatusOf(const std::string& name) const;
    /// 0 for a bundle that was never counted. A count may be negative.
    [[nodiscard]] int RefCount(const std::string& name) const;
    /// Null unless it is cached.
    [[nodiscard]] std::shared_ptr<engine::Bundle> FindAssetBundle(const std::string& name) const;

    /// Opens the bundle and then its dependencies. One that fails is reported under `path` and passed over.
    void Open(const std::string& name, const std::string& path);
    /// Opens the dependencies and then the bundle. One that fails is passed over, now and by later calls.
    Task<> LoadAssetBundleAsync(std::string name);
    /// Lets the asynchronous opens try a failed bundle again.
    void ForgetFailure(const std::string& name);

    /// These count the bundle and each of its dependencies.
    void AddRefAll(const std::string& name);
    void RemoveRefAll(const std::string& name, int count = 1);

    /// Closes those of the dependencies and the bundle that have no references.
    void Release(const std::string& name, bool destroyLoaded);
    /// Releases every bundle that is counted at 0 or less, and forgets its count.
    void ReleaseUnused(bool destroyLoaded);
    /// Closes one temporary bundle, whatever its count, and keeps what was loaded from it.
    Task<> CloseAsync(std::string name);
    /// Closes every temporary bundle and forgets all counts and failures.
    void CloseAll(bool destroyLoaded);

private:
    using Bundles = std::unordered_map<std::string, std::shared_ptr<engine::Bundle>>;

    [[nodiscard]] std::shared_ptr<engine::Bundle> LoadAssetBundle(const std::string& name) const;
    [[nodiscard]] std::vector<std::string> StartOfWalk(const std::string& name) const;
    Task<> OpenOneAsync(std::string name);
    void Store(const std::string& name, std::shared_ptr<engine::Bundle> bundle);
    [[nodiscard]] std::vector<std::string> CountedWith(const std::string& name) const;
    void ReleaseUnloadedAssetBundle(const std::string& name, bool destroyLoaded);

    /// No entry means `NotLoaded`.
    std::unordered_map<std::string, ABStatus> _loadingStatus;
    std::unordered_map<std::string, int> refs;
    Bundles residentABCache;
    Bundles tempABCache;
};

}  // namespace lumbra
