#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "engine/bundles/bundle.h"
#include "framework/runtime_configuration.h"
#include "framework/shared_array.h"
#include "framework/vocabulary.h"

namespace lumbra::Framework::StaleAsset {

using LoadedAsset = Handle<engine::Object>;
using LoadedAssets = std::vector<LoadedAsset>;

/// The older bundle loader, kept for the game's code. Bundles go by their stored file names. Main thread only.
///
/// Set the configuration, call `LoadInfo` and then `Initialize`. A load takes a reference to its bundle and to each
/// dependency, and every release closes all bundles that are left without any. In editor mode the configuration's
/// delegates do the loading and nothing is counted. A load without a name, manifest or delegate logs and gives nothing.
class AssetLoader {
public:
    using AssetConfiguration = RuntimeConfiguration::AssetConfiguration;
    using BundlePtr = std::shared_ptr<engine::Bundle>;
    using Counts = base::OrderedMap<std::string, int32_t>;

    using AssetCallback = Callback<void(LoadedAsset)>;
    using AllAssetCallback = Callback<void(LoadedAssets)>;
    using AssetCallbackWithParam = Callback<void(LoadedAsset, const ObjectArray&)>;
    using AllAssetCallbackWithParam = Callback<void(LoadedAssets, const ObjectArray&)>;

    static constexpr int32_t Capacity = 128;

    /// One asynchronous request. At most one of its callbacks is set.
    struct AsyncLoadInfo {
        std::string bundleName;
        /// Empty when all assets are wanted.
        std::string assetName;
        const base::TypeInfo* type = nullptr;
        /// The load of the asset stage: one of the two, once it has begun.
        engine::Future<LoadedAsset> assetOperation;
        engine::Future<LoadedAssets> allAssetOperation;
        AssetCallback assetCallback;
        AllAssetCallback allAssetCallback;
        AssetCallbackWithParam assetCallbackWithParam;
        AllAssetCallbackWithParam allAssetCallbackWithParam;
        /// Its bundle files have been asked for; in editor mode, it has waited a frame.
        bool flag = false;
        bool autoRelease = false;
        bool unloadAllLoadedObjects = false;
        ObjectArray param;

        /// Lets it complete without a call.
        void Silence();
        /// Clears all but the names and the type.
        AsyncLoadInfo& Reset();
    };
    using Request = std::shared_ptr<AsyncLoadInfo>;

    // Set-up.

    [[nodiscard]] static AssetConfiguration& assetConfiguration();
    static void SetAssetConfiguration(AssetConfiguration configuration);
    [[nodiscard]] static bool isAssetBundleMode();

    [[nodiscard]] static std::string GetExternalAssetBundleFilePath(const std::string& bundle);
    [[nodiscard]] static std::string GetInternalAssetBundleFilePath(const std::string& bundle);
    /// The external file if it is there, or else the built-in one.
    [[nodiscard]] static std::string GetAssetBundleFilePath(const std::string& bundle);

    /// Reads the manifest.
    static void LoadInfo();
    /// Starts the routines of the present mode, once. Requests wait for it.
    static void Initialize();

    /// Direct and indirect ones.
    [[nodiscard]] static std::vector<std::string> GetDependencies(const std::string& bundleName);

    // Synchronous loads. They give nothing while an asynchronous load is opening the bundle itself.

    /// Takes no reference when the bundle is fully loaded already.
    static BundlePtr LoadBundle(const std::string& bundleName);
    /// The path of a scene in the bundle.
    static std::optional<std::string> LoadScene(const std::string& bundleName, int index = 0);
    static LoadedAsset LoadAsset(const base::TypeInfo& type, const std::string& bundleName,
                                 const std::string& assetName, bool autoRelease);
    static std::optional<LoadedAssets> LoadAllAsset(const base::TypeInfo& type, const std::string& bundleName,
                                                    bool autoRelease);
    /// Only from a bundle that is fully loaded.
    static LoadedAsset LoadAsset(const base::TypeInfo& type, const std::string& bundleName,
                                 const std::string& assetName);

    // Asynchronous loads. A request whose bundle fails, or is released meanwhile, never calls back.

    static void LoadAssetAsync(const base::TypeInfo& type, std::string bundleName, std::string assetName,
                               bool autoRelease, bool unloadAllLoadedObjects, AssetCallback assetCallback);
    static void LoadAssetAsync(const base::TypeInfo& type, std::string bundleName, std::string assetName,
                               bool autoRelease, bool unloadAllLoadedObjects, AssetCallbackWithParam assetCallback,
                               ObjectArray param);
    static void LoadAllAssetAsync(const base::TypeInfo& type, std::string bundleName, bool autoRelease,
                                  bool unloadAllLoadedObjects, AllAssetCallback allAssetCallback);
    static void LoadAllAssetAsync(const base::TypeInfo& type, std::string bundleName, bool autoRelease,
                                  bool unloadAllLoadedObjects, AllAssetCallbackWithParam allAssetCallback,
                                  ObjectArray param);
    [[nodiscard]] static bool isWorking();

    // References. Counts may go below zero.

    static void AddRef(const std::string& bundleName);
    static void RemoveRef(const std::string& bundleName);
    static void AddRefAll(const std::string& bundleName);
    static void RemoveRefAll(const std::string& bundleName);

    static void Unload(const std::string& bundleName, bool unloadAllLoadedObjects);
    /// A negative `num` gives back all of the bundle's references.
    static void UnloadN(const std::string& bundleName, int num, bool unloadAllLoadedObjects);
    static void UnloadUnusedAssetBundle(bool unloadAllLoadedObjects);
    /// Drops the requests and the manifest, and closes every bundle of the engine with its objects.
    static void UnloadAll();

    // Queries.

    [[nodiscard]] static bool BundleInCaches(const std::string& name);
    /// With all its dependencies.
    [[nodiscard]] static bool BundleFullLoaded(const std::string& name);
    [[nodiscard]] static BundlePtr GetAssetBundleInternal(const std::string& name);
    [[nodiscard]] static std::optional<engine::PendingBundle> AsyncOperation(const std::string& name);
    /// Caches a bundle that has finished opening, and answers true that one last time.
    static bool BundleInProgress(const std::string& name);
    /// The first request of the asset stage for that bundle.
    [[nodiscard]] static Request GetAssetAsyncLoadInfo(const std::string& name);

    // Diagnostics.

    static void AddStackTrace(const std::string& bundleName, const std::string& header);
    static void LogDetail(const std::string& bundleName);

    /// Reads the "stored,readable" lines of "namemapping.txt" in the data folder.
    static void LoadNameMapping();
    [[nodiscard]] static std::string GetRealName(const std::string& name);
    [[nodiscard]] static std::optional<std::string> reverseNaming(const std::string& name);

    /// A line for each count.
    [[nodiscard]] static std::string Usage();
    [[nodiscard]] static std::string Usage(const Counts& refs);
    /// Takes the snapshot of the counts that `Diff` compares with.
    static const Counts& Dump();
    [[nodiscard]] static std::string Diff();
    [[nodiscard]] static std::string Diff(const Counts& dumpRefs);
    /// A line for each request.
    [[nodiscard]] static std::string GetLoadingInfo();
};

}  // namespace lumbra::Framework::StaleAsset
