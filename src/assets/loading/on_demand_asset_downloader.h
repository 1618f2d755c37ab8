#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/loading/bundle_manifest.h"
#include "base/enum_names.h"
#include "engine/scene/component.h"
#include "framework/vocabulary.h"

namespace lumbra {

/// Finds the bundle files that are not on the device, and has the launcher's patch updater fetch them.
/// Main thread only.
class OnDemandAssetDownloader {
public:
    enum class DownloadStrategy { AssetsUpdator = 0, Skip = 1 };

    struct DownloadConfig {
        DownloadConfig(std::vector<std::string> urls, std::optional<std::string> version,
                       Handle<engine::Component> host);

        std::vector<std::string> downloadUrls;
        std::string currentVersion;
        /// The updater runs its routines here.
        Handle<engine::Component> hostBehaviour;
        int maxQueues = 3;
        int maxConcurrent = 2;
    };

    class DummyBehaviour : public engine::Component {};

    /// A patch updater, as far as this library can see one: it lives in a library above. What an updater lacks is left
    /// empty.
    struct Updater {
        /// Keeps the updater, into which the pointers lead, for the length of the fetch.
        std::shared_ptr<void> instance;

        Callback<void(bool enabled, int maxQueues, int maxConcurrent)> SetQueueDownloadConfig;
        /// Starts fetching the patch list.
        Callback<void()> CheckUpdate;
        /// Starts fetching the files.
        Callback<void()> StartDownPath;

        // The updater's own callback fields.
        Callback<void(bool hasError)>* DownManifestError = nullptr;
        Callback<void()>* downFinishCallback = nullptr;
        Callback<void()>* copyFileCallback = nullptr;
        Callback<void()>* OnNetworkError = nullptr;
        Callback<void(float)>* onDownloadProgressAction = nullptr;
    };

    using UpdaterFactory = Callback<Updater(const std::string& version, const std::vector<std::string>& downloadUrls,
                                            const Handle<engine::Component>& host)>;

    static inline DownloadStrategy DefaultStrategy = DownloadStrategy::AssetsUpdator;

    static void RegisterTypes();

    /// The fetch uses the class registered as "AssetsUpdator".
    static void RegisterUpdater(const std::string& className, UpdaterFactory factory);

    /// The root folder's copy of the bundle if there is one, else the built-in one.
    [[nodiscard]] static std::string GetAssetBundlePath(const std::string& name, const IBundleManifest& manifest);

    /// Those of the bundle and all it needs whose file is missing.
    [[nodiscard]] static std::vector<std::string> CheckMissingBundles(const std::string& bundleName,
                                                                      const IBundleManifest& manifest);

    /// The updater fetches whatever its own patch list names. `onComplete` gets true when the bundles are there
    /// afterwards, or were to be skipped.
    static Task<> DownloadMissingBundles(std::vector<std::string> bundleNames,
                                         std::shared_ptr<const IBundleManifest> manifest,
                                         std::optional<DownloadConfig> config, Callback<void(float)> onProgress,
                                         Callback<void(bool)> onComplete,
                                         DownloadStrategy strategy = DownloadStrategy::AssetsUpdator);
};

ENUM_NAMES(OnDemandAssetDownloader::DownloadStrategy, AssetsUpdator, Skip)

}  // namespace lumbra
