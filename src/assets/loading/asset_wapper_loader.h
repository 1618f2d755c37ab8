/*
 * Turns typed requests into untyped ones, and the answers back into typed handles. The load
 * templates, directly or through one another, pass the type of T and a path to the private Load,
 * LoadAll, LoadAsync and LoadAllAsync, whose bodies do not depend on T. `IAssetLoader::As` then
 * converts what comes back; for the asynchronous forms this happens inside the callback that
 * WithArguments builds. All state is static, so Initialize has to come before the loads, and a
 * change to the roots or to the download settings affects every later caller.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assets/loading/asset_loader.h"
#include "base/enum_names.h"
#include "base/time/date_time.h"
#include "base/value.h"

namespace lumbra {

/// Whether a bundle is the same in every language, or that of the current one.
enum class LanguagePageType { Base = 0, Language = 1 };
ENUM_NAMES(LanguagePageType, Base, Language)

enum class EAssetWapperType { File = 0, Folder = 1 };
ENUM_NAMES(EAssetWapperType, File, Folder)

/// The front through which everything loads assets and scenes. Main thread only.
///
/// A bundle is named relative to the root of its page type, except in the "Director" operations, which take a full
/// path. Before `Initialize`, or without a path, a load logs and returns an error and an unload does nothing.
class AssetWapperLoader {
public:
    /// Where missing bundles could be fetched from.
    struct DownloadConfigCache {
        std::vector<std::string> downloadUrls;
        std::string currentVersion = "1.0.0";
        std::string appVersion = "1.0.0";
        // Set by SetDownloadConfig and cleared by ClearDownloadConfig. It is false at first, so
        // the default versions alone do not make a usable config.
        bool isConfigValid = false;
        // Evaluated for each new object, so SetDownloadConfig renews it while ClearDownloadConfig
        // leaves it as it was.
        base::DateTime lastUpdateTime = base::DateTime::Now();

        // Needs the flag, at least one URL and a version. One URL with no version given passes,
        // because the version is then "1.0.0"; an empty URL list fails even straight after
        // SetDownloadConfig. The app version plays no part.
        [[nodiscard]] bool IsValid() const { return isConfigValid && !downloadUrls.empty() && !currentVersion.empty(); }
    };

    /// Gets the result, and the `args` that the caller gave.
    template <class Result>
    using ResultCallback = Callback<void(Result, const base::Values&)>;
    // Matches what `IAssetLoader::As` makes of an AssetList, so results and callbacks can use it
    // directly.
    template <class T>
    using List = std::vector<Handle<T>>;

    // Both roots can be changed and are read anew by each CombinPath. Set them before the first
    // load: a change between a load and its unload makes the unload work from a different path.
    static inline std::string BaseRootPath = "Assets/AssetPack/Base";
    static inline std::string LocalizationRootPath = "Assets/AssetPack/Localization";

    /// Replaces the loader.
    static void Initialize(std::shared_ptr<IBundleManifest> manifest, std::shared_ptr<IAssetLoader> loader,
                           Handle<engine::Component> host);
    // Null before Initialize. The returned pointer shares ownership, so it keeps an old loader
    // alive after a replacement.
    [[nodiscard]] static std::shared_ptr<IAssetLoader> GetBundleLoader();

    /// An absent version is "1.0.0", and an absent app version is the version.
    static void SetDownloadConfig(std::vector<std::string> downloadUrls, std::optional<std::string> currentVersion,
                                  std::optional<std::string> appVersion = std::nullopt);
    // Gives the shared object itself and not a copy, so a kept reference shows later updates too.
    [[nodiscard]] static DownloadConfigCache& GetDownloadConfig();
    static void ClearDownloadConfig();

    /// The full path of a bundle. Absent, with a logged error, without a current language or for an unknown page type.
    [[nodiscard]] static std::optional<std::string> CombinPath(const std::string& bundle,
                                                               LanguagePageType languagePageType);
    /// The file name of that path.
    [[nodiscard]] static std::optional<std::string> GetAssetBundleName(const std::string& bundle,
                                                                       LanguagePageType languagePageType);

    // Covers only bundles below BaseRootPath. With `autoRelease` false the load keeps a reference
    // that the caller must give back: two such loads of one bundle need UnloadN with a count of 2,
    // or a negative count.
    template <class T>
    static LoadResult<Handle<T>> LoadAsset(const std::string& bundle, const std::string& file,
                                           bool autoRelease = true) {
        return LoadMulitLanguageAsset<T>(bundle, file, LanguagePageType::Base, autoRelease);
    }

    template <class T>
    static LoadResult<Handle<T>> LoadMulitLanguageAsset(const std::string& bundle, const std::string& file,
                                                        LanguagePageType languagePageType, bool autoRelease = true) {
        // A path that cannot be built is passed on as absent, and the private Load turns it into
        // the returned error. Callers therefore have one place to check.
        return IAssetLoader::As<T>(Load(base::TypeOf<T>(), CombinPath(bundle, languagePageType), file, autoRelease));
    }

    // Unlike LoadAsset, this has no default page type, so the caller must choose the root.
    template <class T>
    static LoadResult<List<T>> LoadAllAsset(const std::string& bundle, LanguagePageType languagePageType,
                                            bool autoRelease = true) {
        return IAssetLoader::As<T>(LoadAll(base::TypeOf<T>(), CombinPath(bundle, languagePageType), autoRelease));
    }

    template <class T>
    static LoadResult<List<T>> LoadAllMulitLanguageAsset(const std::string& bundle, LanguagePageType languagePageType,
                                                         bool autoRelease = true) {
        return LoadAllAsset<T>(bundle, languagePageType, autoRelease);
    }

    // A returned error means that `onResult` will not run, so the caller has to handle that case
    // from the return value.
    template <class T>
    static std::optional<Error> LoadAssetAsync(const std::string& bundle, const std::string& file,
                                               ResultCallback<Handle<T>> onResult,
                                               LanguagePageType languagePageType = LanguagePageType::Base,
                                               bool autoRelease = true, base::Values args = {}) {
        // Ownership of `args` moves into the wrapped callback, so the values last until the load
        // calls back, however many frames that takes.
        return LoadAsync(base::TypeOf<T>(), CombinPath(bundle, languagePageType), file,
                         WithArguments<T, Asset>(std::move(onResult), std::move(args)), autoRelease);
    }

    // The callback gets the whole list in one call, along with `args`.
    template <class T>
    static std::optional<Error> LoadAllAssetAsync(const std::string& bundle, ResultCallback<List<T>> onResult,
                                                  LanguagePageType languagePageType = LanguagePageType::Base,
                                                  bool autoRelease = true, base::Values args = {}) {
        return LoadAllAsync(base::TypeOf<T>(), CombinPath(bundle, languagePageType),
                            WithArguments<T, AssetList>(std::move(onResult), std::move(args)), autoRelease);
    }

    // Takes the path as it stands, without a root or language. It differs from the function it
    // calls only in logging the request first.
    template <class T>
    static LoadResult<Handle<T>> DirectorLoadAsset(const std::string& bundle, const std::string& file,
                                                   bool autoRelease = true) {
        LogDirectLoad(bundle, file);
        return DirectorLoadMulitLanguageAsset<T>(bundle, file, autoRelease);
    }

    template <class T>
    static LoadResult<Handle<T>> DirectorLoadMulitLanguageAsset(const std::string& bundle, const std::string& file,
                                                                bool autoRelease = true) {
        // The string converts to a path that is present, so the missing-path error cannot occur
        // here; a missing loader is still reported.
        return IAssetLoader::As<T>(Load(base::TypeOf<T>(), bundle, file, autoRelease));
    }

    template <class T>
    static LoadResult<List<T>> DirectorLoadAllAsset(const std::string& bundle, bool autoRelease = true) {
        return IAssetLoader::As<T>(LoadAll(base::TypeOf<T>(), bundle, autoRelease));
    }

    template <class T>
    static LoadResult<List<T>> DirectorLoadAllMulitLanguageAsset(const std::string& bundle, bool autoRelease = true) {
        return DirectorLoadAllAsset<T>(bundle, autoRelease);
    }

    // Has no page type parameter, because the full path already settles the root and language.
    template <class T>
    static std::optional<Error> DirectorLoadAllAssetAsync(const std::string& bundle, ResultCallback<List<T>> onResult,
                                                          bool autoRelease = true, base::Values args = {}) {
        return LoadAllAsync(base::TypeOf<T>(), bundle,
                            WithArguments<T, AssetList>(std::move(onResult), std::move(args)), autoRelease);
    }

    /// Despite its name, this takes a relative bundle.
    template <class T>
    static std::optional<Error> DirectorLoadAssetAsync(const std::string& bundle, const std::string& file,
                                                       ResultCallback<Handle<T>> onResult,
                                                       LanguagePageType languagePageType = LanguagePageType::Base,
                                                       bool autoRelease = true, base::Values args = {}) {
        // The name goes through CombinPath on this route, so a full path passed here would get a
        // root put in front of it.
        return LoadAssetAsync<T>(bundle, file, std::move(onResult), languagePageType, autoRelease, std::move(args));
    }

    /// Gives no reference back, whatever `count` says. Both return the bundle's file name.
    static std::optional<std::string> Unload(const std::string& bundle, bool unloadAllLoadedObjects = false,
                                             LanguagePageType languagePageType = LanguagePageType::Base, int count = 1);
    // Use the page type of the load, or the name will be built from another root. A count of 1
    // undoes one load made without `autoRelease`, and a negative count gives back all references.
    static std::optional<std::string> UnloadN(const std::string& bundle, LanguagePageType languagePageType, int count,
                                              bool unloadAllLoadedObjects = false);
    /// Both take a bundle's file name.
    static void DirectorUnload(const std::string& bundle, bool unloadAllLoadedObjects = false);
    // The value that Unload and UnloadN return is in the form needed here, as is
    // `LoadResult::bundleName`.
    static void DirectorUnloadN(const std::string& bundle, int count, bool unloadAllLoadedObjects = false);
    static void UnloadAll(bool unloadAllLoadedObjects = false);
    static void ReleaseUnusedAssetBundle(bool unloadAllLoadedObjects = false);
    static void ShowAssetBundle() {}

    /// Before `Initialize` it loads the built-in scene of that name.
    static void LoadScene(const std::string& sceneName, IAssetLoader::SceneCallback onLoadComplete,
                          engine::LoadMode mode = engine::LoadMode::Single);
    // Without a loader this only logs. It does not turn to the engine as LoadScene does, so a
    // built-in scene loaded that way is not unloaded here.
    static void UnLoadScene(const std::string& sceneName, bool unloadAllLoadedObjects = false);

private:
    using Asset = IAssetLoader::Asset;
    using AssetList = IAssetLoader::AssetList;
    using Path = std::optional<std::string>;

    static LoadResult<Asset> Load(const base::TypeInfo& type, const Path& path, const std::string& file,
                                  bool autoRelease);
    static LoadResult<AssetList> LoadAll(const base::TypeInfo& type, const Path& path, bool autoRelease);
    static std::optional<Error> LoadAsync(const base::TypeInfo& type, const Path& path, const std::string& file,
                                          Callback<void(Asset)> onResult, bool autoRelease);
    static std::optional<Error> LoadAllAsync(const base::TypeInfo& type, const Path& path,
                                             Callback<void(AssetList)> onResult, bool autoRelease);
    static void LogDirectLoad(const std::string& bundle, const std::string& file);

    // T and Untyped are named by the caller, and Result is deduced from the callback. Untyped
    // selects the overload of As: an Asset becomes one handle, an AssetList a vector of handles.
    template <class T, class Untyped, class Result>
    static Callback<void(Untyped)> WithArguments(ResultCallback<Result> onResult, base::Values args) {
        // Both captures are held by value, because the load may finish after the calling function
        // has returned.
        return [onResult = std::move(onResult), args = std::move(args)](const Untyped& result) {
            onResult(IAssetLoader::As<T>(result), args);
        };
    }
};

}  // namespace lumbra
