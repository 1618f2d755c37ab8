// The member of `Game` that fetches the package database.

#include "assets/packages/http_downloader.h"
#include "framework/events/event_center.h"
#include "framework/log/d.h"
#include "framework/log/zorv_debug.h"
#include "framework/timing/invocation.h"
#include "launcher/dialog_request.h"
#include "launcher/game.h"
#include "launcher/log_manager.h"
#include "launcher/tables/download_event_definition.h"

namespace lumbra {
namespace {

constexpr float kAnnouncementDelay = 1;

BodyCeiling packageDatabaseCeiling{"The package database", "ceilings.packageDatabase", 16 << 20};

/// Null, with a line in the console log, unless the build updates over HTTP.
std::shared_ptr<HttpDownloader> NewDownloader(const Game::RuntimeConfiguration& configuration) {
    if (configuration.updateMethod != Game::RuntimeConfiguration::UpdateMethod::Http) {
        D::LogError(configuration.updateMethod);
        return nullptr;
    }
    // A copy, because the downloader completes the addresses in place.
    auto mirrors = configuration.debugable ? configuration.urls : Game::Mirrors();
    const HttpConfig config{mirrors, Game::assetConfiguration().searchPath};
    auto downloader = std::make_shared<HttpDownloader>(config);
    downloader->ceiling = &packageDatabaseCeiling;
    ZORVDebug::LogError("HttpConfig.localPath： " + config.localPath);
    for (const auto& mirror : mirrors) ZORVDebug::LogError("HttpConfig.remoteUri " + mirror);
    return downloader;
}

void OnDownloadDB() {
    if (const auto downloader = std::move(Game::instance->downloader)) {
        downloader->onGetFile = nullptr;
        downloader->onError = nullptr;
    }
    ZORVDebug::Log("EventDefinition.OnDownloadDB invoke 1.0f");
    Invocation::Invoke([] { EventCenter::Dispatch(DownloadEventDefinition::OnDownloadDB); }, kAnnouncementDelay);
}

void Retry() {
    if (Game::instance && Game::instance->downloader) Game::instance->downloader->Start();
}

void OnDownloadDBFailed(const std::string& err) {
    LogManager::LogFormat("OnDownloadDBFailed ", err);
    ZORVDebug::LogError("OnDownloadDBFailed " + err);
    RequestRetryDialog("UpdateFailed", &Retry);
}

}  // namespace

void Game::DownloadDB() {
    const auto configuration = runtimeConfiguration();
    auto& downloader = instance->downloader;
    if (!downloader) downloader = NewDownloader(*configuration);
    if (!downloader || downloader->isRunning()) return;

    // A failed run has left the file in the queue, perhaps for another asset version.
    downloader->Stop();
    downloader->onGetFile = &OnDownloadDB;
    downloader->onError = &OnDownloadDBFailed;
    ZORVDebug::LogError("dbFile " + configuration->dbFile);
    ZORVDebug::LogError(base::Concat("assetVersion ", _assetVersion));
    downloader->AddToDownloadQueue(configuration->dbFile, _assetVersion.value_or(""), {});
    downloader->Start();
}

}  // namespace lumbra
