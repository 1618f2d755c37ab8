#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/localization/language.h"
#include "engine/scene/component.h"
#include "engine/scene/scenes.h"
#include "framework/runtime_configuration.h"
#include "framework/vocabulary.h"
#include "launcher/bootstrap/ready_event.h"
#include "launcher/net/launcher_http.h"
#include "launcher/release.h"
#include "launcher/scenes/scene_history.h"
#include "launcher/settings/remote_configuration.h"

namespace engine {
class Texture;
}

namespace lumbra {

namespace EasyLocalization {
class LocalizedText;
}

class HttpDownloader;

/// The launcher object: a component of the first scene that stays for the rest of the process, and the face of the
/// launcher's state and start-up. A second one destroys its own object. Main thread only.
class Game : public engine::Component, public LauncherHttp {
public:
    using RuntimeConfiguration = Framework::RuntimeConfiguration;
    using OptionalText = std::optional<std::string>;

    /// With the app version, it names the running version's member of the settings document.
    static constexpr const char* Prefix = "and";
    static constexpr const char* AssetsKey = "resv";
    static constexpr const char* ZipVersionKey = "zipVersion";
    static constexpr const char* ZipSizeKey = "zipSize";

    static Handle<Game> instance;

    /// One frame after creation.
    static ReadyEvent OnGameInstanceReady;
    /// The stages of the bootstrap. An error of a subscriber fails the run.
    static ReadyEvent OnRemoteConfigReady;
    static ReadyEvent OnAssetLoaderReady;
    static ReadyEvent OnBootstrapCompleted;

    /// Becomes the current language.
    EasyLocalization::Language packageLanguage = EasyLocalization::Language::ChineseSimplified();
    /// These two start as the build's settings say.
    ReleasePlatform platform;
    BuildPublishType buildPublishType;
    bool enableStartupCoordination = true;
    float startupTimeoutSeconds = 30;
    /// Entered under their names into `DownloadLanguage` and `BackgroundTextManager`.
    std::vector<Handle<EasyLocalization::LocalizedText>> downloadText;
    std::vector<Handle<EasyLocalization::LocalizedText>> backgroundText;
    Handle<engine::Texture> dmmPayIcon;
    /// From `DownloadDB` until the file has arrived.
    std::shared_ptr<HttpDownloader> downloader;

    Game();
    static void Reflect(base::TypeBuilder<Game>& type);

    // The build's configuration. These throw NullReferenceError without an instance.

    [[nodiscard]] static Handle<RuntimeConfiguration> runtimeConfiguration() { return instance->_runtimeConfiguration; }
    /// Its `searchPath` is the data folder, unless the scene data names another.
    [[nodiscard]] static RuntimeConfiguration::AssetConfiguration assetConfiguration();
    [[nodiscard]] static RuntimeConfiguration::Publisher publisher() { return runtimeConfiguration()->publisher; }
    [[nodiscard]] static OptionalText LocalAssetsPath();

    // The bootstrap: the app version, the remote settings and the asset loader's configuration.

    /// Runs it anew, or joins the run that is under way, and tells whether it completed.
    Task<bool> ExecuteSplashSceneBootstrapAsync();
    /// Waits for the instance and for the end of its bootstrap, which it starts if need be. That may have failed: test
    /// `IsBootstrapCompleted`.
    static Task<> WaitForBootstrapCompletion();
    [[nodiscard]] static bool IsBootstrapCompleted() { return instance && instance->_isBootstrapCompleted; }
    [[nodiscard]] static bool IsBootstrapInProgress() { return instance && instance->_isBootstrapInProgress; }
    [[nodiscard]] std::string GetBootstrapStatusSummary() const;

    /// Reads `version` from the file of that name, in the data folder or else the built-in one.
    static Task<> InitAppVersionAsync();
    /// Replaces the remote settings. A failed request asks for the network-error dialog.
    static Task<bool> GetRemoteConfigurationAsync();
    static void GetRemoteConfiguration();
    /// Both hand the mirrors and versions to the asset facade. If the download scene is open they also start setting
    /// up the facade's loader and the scene's controller, without waiting for that.
    static Task<bool> InitializeAssetWapperLoaderConfigAsync();
    static void UpdateAssetWapperLoaderConfig();
    /// The same; but without settings it only starts fetching them.
    static void InitializeAssetWapperLoaderConfig();

    // The remote settings. Each accessor has a default for a missing value and for one of the wrong type.

    /// Null from the start of a fetch until its document has been read.
    [[nodiscard]] static std::shared_ptr<const RemoteConfiguration> remoteConfiguration() {
        return _remoteConfiguration;
    }
    [[nodiscard]] static OptionalText announcementUrl();
    /// The root URL of the account service.
    [[nodiscard]] static std::string sdkRequestUrl();
    [[nodiscard]] static OptionalText latestAppVersion();
    [[nodiscard]] static OptionalText latestAppUri();
    [[nodiscard]] static bool updateEnabled();
    [[nodiscard]] static int serverID();
    [[nodiscard]] static std::string serverName();
    /// The settings' "cdn" list; empty without one.
    [[nodiscard]] static std::vector<std::string> Mirrors();

    /// Fetches the package database. `OnDownloadDB` follows a second after it has arrived, or else a dialog request.
    /// A call during the download does nothing.
    static void DownloadDB();
    /// `OnGetAnnouncementConfig` follows, whatever happens.
    static void GetAnnouncementConfig();

    // Versions.

    [[nodiscard]] static const OptionalText& version() { return _version; }
    [[nodiscard]] static const OptionalText& assetVersion() { return _assetVersion; }
    static void SetAssetVersion(OptionalText value) { _assetVersion = std::move(value); }
    [[nodiscard]] static const OptionalText& zipVersion() { return _zipVersion; }
    static void SetZipVersion(OptionalText value) { _zipVersion = std::move(value); }
    [[nodiscard]] static const OptionalText& zipSize() { return _zipSize; }
    static void SetZipSize(OptionalText value) { _zipSize = std::move(value); }

    // Flags, most of them for the game's code.

    static inline bool WhetherTryToReconnect = true;

    /// Whether the game's modules have been loaded.
    [[nodiscard]] static bool HotfixDllInit() { return _hotfixDllInit; }
    static void SetHotfixDllInit(bool value) { _hotfixDllInit = value; }
    [[nodiscard]] static bool CompressZipFileFinish() { return _compressZipFileFinish; }
    static void SetCompressZipFileFinish(bool value) { _compressZipFileFinish = value; }
    /// Whether the platform uses the maker's account service.
    [[nodiscard]] static bool isLumbra() { return _isLumbra; }
    static void SetIsLumbra(bool value) { _isLumbra = value; }
    [[nodiscard]] static bool isManuallyLogout() { return _isManuallyLogout; }
    static void SetIsManuallyLogout(bool value) { _isManuallyLogout = value; }
    [[nodiscard]] static bool isEnteredGame() { return _isEnteredGame; }
    static void SetIsEnteredGame(bool value) { _isEnteredGame = value; }
    [[nodiscard]] static bool isOnline() { return _isOnline; }
    /// Going offline also leaves the game.
    static void SetIsOnline(bool value);
    /// The test mode cannot be switched on.
    [[nodiscard]] static bool isTestMode() { return false; }
    static void SetIsTestMode(bool /*value*/) {}

    // Scenes.

    /// "Unknown" when there is none.
    [[nodiscard]] static std::string CurrentScene();
    [[nodiscard]] static std::string PreviousScene();

    /// Leaves a value for the next scene. It goes when the current scene is unloaded.
    void SetSceneTransitionData(const std::string& key, Value value) { _scenes.Store(key, std::move(value)); }
    template <class T>
    [[nodiscard]] T GetSceneTransitionData(const std::string& key, T defaultValue = {}) const {
        return _scenes.Retrieve(key, std::move(defaultValue));
    }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class SettingsFetch;

    void RegisterTexts() const;
    void OnSceneLoaded(const engine::Scene& scene, engine::LoadMode mode);
    void OnSceneUnloaded(const engine::Scene& scene);
    Task<bool> RunBootstrap();

    static std::shared_ptr<const RemoteConfiguration> _remoteConfiguration;
    static OptionalText _version;
    static OptionalText _assetVersion;
    static OptionalText _zipVersion;
    static OptionalText _zipSize;
    static inline bool _hotfixDllInit = false;
    static inline bool _compressZipFileFinish = false;
    static inline bool _isLumbra = false;
    static inline bool _isManuallyLogout = false;
    static inline bool _isEnteredGame = false;
    static inline bool _isOnline = false;

    Handle<RuntimeConfiguration> _runtimeConfiguration;
    RuntimeConfiguration::AssetConfiguration _assetConfiguration;
    bool _isBootstrapInProgress = false;
    bool _isBootstrapCompleted = false;
    SceneHistory _scenes;
};

}  // namespace lumbra
