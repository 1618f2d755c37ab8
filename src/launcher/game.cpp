#include "launcher/game.h"

#include "assets/localization/localization.h"
#include "assets/localization/localized_assets.h"
#include "base/exception.h"
#include "base/reflection/type_builder.h"
#include "engine/application.h"
#include "engine/assets/texture.h"
#include "engine/async/waits.h"
#include "engine/loop/console.h"
#include "engine/net/http_client.h"
#include "engine/net/network.h"
#include "engine/platform/device.h"
#include "framework/files/unix_path.h"
#include "framework/log/zorv_debug.h"
#include "launcher/build_settings.h"
#include "launcher/download_controller.h"
#include "launcher/net/network_lines.h"
#include "launcher/texts/background_text_manager.h"
#include "launcher/texts/download_language.h"

namespace lumbra {
namespace {

constexpr size_t kReceiveBufferSize = 524288;

void StartLog() {
    try {
        ZORVLog::Initialize();
    } catch (const base::IoError& error) {
        // The entries still reach the console, and a launcher without a log file is better than none.
        engine::Console::Warning(error.what());
    }
    ZORVLog::Info("Game_Initialize", {{"event", "Game.Create"},
                                      {"engine_version", engine::Application::kEngineVersion},
                                      {"platform", base::ToText(engine::Device::Platform())}});
}

Task<> AnnounceInstance() {
    co_await engine::NextFrame();
    Game::OnGameInstanceReady.Raise();
    ZORVDebug::Log("[Game] 🎮 Game instance ready event triggered");
}

void SetUpDownloadScene() {
    ZORVDebug::Log("[Game] Setting up Download scene with preserved state");
    if (!Game::remoteConfiguration())
        ZORVDebug::LogWarning("[Game] Download scene loaded but remote config not ready!");
    const auto controller = IDownloadController::Find();
    if (!controller || !Game::IsBootstrapCompleted()) return;
    ZORVDebug::Log("[Game] Notifying AssetsController that bootstrap is completed");
    controller->Owner().Send("OnBootstrapCompleted");
}

}  // namespace

Handle<Game> Game::instance;
ReadyEvent Game::OnGameInstanceReady;
ReadyEvent Game::OnRemoteConfigReady;
ReadyEvent Game::OnAssetLoaderReady;
ReadyEvent Game::OnBootstrapCompleted;

std::shared_ptr<const RemoteConfiguration> Game::_remoteConfiguration;
Game::OptionalText Game::_version;
Game::OptionalText Game::_assetVersion;
Game::OptionalText Game::_zipVersion;
Game::OptionalText Game::_zipSize;

Game::Game() : platform(BuildSettings::releasePlatform.Get()), buildPublishType(BuildSettings::publishType.Get()) {}

void Game::Reflect(base::TypeBuilder<Game>& type) {
    type.Base<Component>()
        .Field<&Game::packageLanguage>("packageLanguage")
        .Field<&Game::platform>("platform")
        .Field<&Game::buildPublishType>("buildPublishType")
        .Field<&Game::_runtimeConfiguration>("_runtimeConfiguration", base::kSerialized)
        .Field<&Game::_assetConfiguration>("_assetConfiguration", base::kSerialized)
        .Field<&Game::enableStartupCoordination>("enableStartupCoordination")
        .Field<&Game::startupTimeoutSeconds>("startupTimeoutSeconds")
        .Field<&Game::downloadText>("downloadText")
        .Field<&Game::backgroundText>("backgroundText")
        .Field<&Game::dmmPayIcon>("dmmPayIcon");
}

void Game::OnCreate() {
    StartLog();
    if (instance) {
        engine::Destroy(Handle(&Owner()));
        return;
    }
    engine::net::HttpClient::SetCachingEnabled(false);
    engine::net::Network::SetReceiveBufferSize(kReceiveBufferSize);
    EasyLocalization::Localization::Instance().SetCurrentLanguage(packageLanguage);

    instance = this;
    NetworkLines::Init();
    engine::Scenes::KeepAcrossLoads(Owner());
    _hotfixDllInit = false;
    _compressZipFileFinish = false;
    if (_runtimeConfiguration) {
        _runtimeConfiguration->Init();
    } else {
        ZORVDebug::LogWarning("[Game] ⚠️ The runtime configuration is missing.");
    }
    ZORVDebug::LogIf(enableStartupCoordination, "[Game] 🎮 Splash scene startup coordination enabled");

    engine::Scenes::Loaded() += Bind<&Game::OnSceneLoaded>(this);
    engine::Scenes::Unloaded() += Bind<&Game::OnSceneUnloaded>(this);
    StartRoutine(AnnounceInstance());
    _isLumbra = UsesLumbraAccount(platform);
    RegisterTexts();
}

void Game::OnDestroy() {
    engine::Scenes::Loaded() -= Bind<&Game::OnSceneLoaded>(this);
    engine::Scenes::Unloaded() -= Bind<&Game::OnSceneUnloaded>(this);
}

void Game::RegisterTexts() const {
    if (downloadText.empty()) ZORVDebug::LogWarning("[Game] ⚠️ DownloadText is empty: the dialogs will show keys.");
    for (size_t i = 0; i < downloadText.size(); ++i) {
        if (const auto& text = downloadText[i]) {
            DownloadLanguage::AddLanugageData(text->Name(), text);
        } else {
            ZORVDebug::LogWarning(Format("[Game] ⚠️ DownloadText[{0}] is not set and was skipped.", i));
        }
    }

    if (backgroundText.empty()) {
        ZORVDebug::LogWarning(
            "[Game] ⚠️ BackgroundText 数组为空或未配置，请在 Splash 场景的 Game 组件中填入背景文案资源。");
    }
    for (size_t i = 0; i < backgroundText.size(); ++i) {
        if (const auto& text = backgroundText[i]) {
            BackgroundTextManager::AddBackgroundText(text->Name(), text);
        } else {
            ZORVDebug::LogWarning(Format("[Game] ⚠️ BackgroundText[{0}] 未填写，已跳过注册。", i));
        }
    }
}

void Game::OnSceneLoaded(const engine::Scene& scene, engine::LoadMode /*mode*/) {
    const std::string& name = scene.Name();
    _scenes.NoteLoaded(name);
    if (name == "Download") {
        SetUpDownloadScene();
    } else if (name == "Ready") {
        ZORVDebug::Log("[Game] Setting up Ready scene");
    } else if (name == "UI") {
        ZORVDebug::Log("[Game] Setting up main UI scene");
        if (!IsBootstrapCompleted()) ZORVDebug::LogWarning("[Game] Main UI loaded but bootstrap not completed!");
    }
}

void Game::OnSceneUnloaded(const engine::Scene& scene) { _scenes.NoteUnloaded(scene.Name()); }

std::string Game::CurrentScene() {
    return (instance ? instance->_scenes.currentSceneName() : OptionalText()).value_or("Unknown");
}

std::string Game::PreviousScene() {
    return (instance ? instance->_scenes.previousSceneName() : OptionalText()).value_or("Unknown");
}

Game::RuntimeConfiguration::AssetConfiguration Game::assetConfiguration() {
    auto configuration = instance->_assetConfiguration;
    if (configuration.searchPath.empty()) configuration.searchPath = engine::Application::DataFolder();
    return configuration;
}

Game::OptionalText Game::LocalAssetsPath() {
    const auto configuration = runtimeConfiguration();
    if (!configuration) return "Builds/" + UnixPath::GetPlatform() + "/Assets/AssetBundles";
    std::string path = configuration->GetString("LocalAssetsPath");
    if (path.empty()) return std::nullopt;
    return path;
}

void Game::SetIsOnline(bool value) {
    _isOnline = value;
    if (!value) _isEnteredGame = false;
}

std::string Game::GetBootstrapStatusSummary() const {
    return Format(
        "Bootstrap Status:\n"
        "- Instance Ready: {0}\n"
        "- Remote Config: {1}\n"
        "- Asset Version: {2}\n"
        "- Bootstrap Completed: {3}\n"
        "- Current Scene: {4}\n"
        "- Previous Scene: {5}",
        static_cast<bool>(instance), _remoteConfiguration != nullptr, _assetVersion.value_or("Not Set"),
        IsBootstrapCompleted(), _scenes.currentSceneName(), _scenes.previousSceneName());
}

}  // namespace lumbra
