// The members of `Game` that fetch and read the remote settings, and the announcement that they name.

#include "base/exception.h"
#include "base/json.h"
#include "framework/events/event_center.h"
#include "framework/files/unix_path.h"
#include "framework/log/zorv_debug.h"
#include "framework/net/body_ceiling.h"
#include "launcher/build_settings.h"
#include "launcher/game.h"
#include "launcher/settings/settings_fetch.h"
#include "launcher/tables/download_event_definition.h"

namespace lumbra {
namespace {

// 4 << 20 is 4 * 1048576 = 4194304.
BodyCeiling announcementCeiling{"The announcement", "ceilings.announcement", 4 << 20};

// Any publish type but Dev takes the production way. This is no coroutine itself: it hands on the
// task of the chosen fetch, so its own throw happens during the call, inside the try block of
// `GetRemoteConfigurationAsync`, which logs it and gives false.
Task<bool> FetchForPublishType() {
    if (Game::instance->buildPublishType != BuildPublishType::Dev) {
        ZORVDebug::Log("[Game] Production mode, using server config");
        return SettingsFetch::GetProdVersionAsync();
    }
    ZORVDebug::Log("[Game] Dev mode, using local config");
    const auto& urls = Game::runtimeConfiguration()->urls;
    if (urls.empty()) throw base::OutOfRangeError("The runtime configuration has no URLs.");
    return SettingsFetch::GetLocalLatestVersionAsync(UnixPath::Combine(urls.front(), UnixPath::GetPlatform()));
}

// No settings, no such key and a value that is no text all give nullopt, so callers cannot tell
// these cases apart.
std::optional<std::string> TextOf(std::string_view key) {
    const auto settings = Game::remoteConfiguration();
    return settings ? settings->GetString(key) : std::nullopt;
}

void Announce(Value announcement) {
    EventCenter::Dispatch(DownloadEventDefinition::OnGetAnnouncementConfig, ObjectArray{std::move(announcement)});
}

// Takes the URL by value, since the coroutine goes on after the caller's local string is gone.
Task<> FetchAnnouncement(std::string url) {
    ZORVDebug::Log("announcementUrl :" + url);
    const auto request = co_await announcementCeiling.On(engine::net::WebRequest::Get(url));
    if (announcementCeiling.Stopped(request)) ZORVDebug::LogWarning(announcementCeiling.Text());
    const std::string text = request.Text();
    ZORVDebug::Log("announcement Request:" + text);
    // Only the body of a successful request is parsed. A failed request, a text that is no JSON
    // and the JSON text `null` end alike as an absent value, so listeners get their event in these
    // cases too.
    const auto json = request.Succeeded() ? base::TryParseJson(text) : std::nullopt;
    Announce(json && !json->is_null() ? Value(*json) : Value());
}

}  // namespace

Task<bool> Game::GetRemoteConfigurationAsync() {
    ZORVDebug::Log("[Game] GetRemoteConfigurationAsync started");
    if (!instance) {
        ZORVDebug::LogError("[Game] Game instance is null! Cannot start async remote configuration.");
        co_return false;
    }
    try {
        ZORVDebug::Log("[Game] Fetching the remote configuration");
        // Cleared before the first wait, so that a failed request leaves no settings of an earlier
        // fetch behind. `LookUpAssetVersionOnLines` counts any asset version that is set as found,
        // so an old one would keep the server's manifest from being asked.
        _remoteConfiguration.reset();
        _assetVersion.reset();
        // Comes before the fetch, which picks both the manifest entry and the settings member by
        // `Game::version()`.
        co_await InitAppVersionAsync();
        ZORVDebug::Log("[Game] ✅ InitAppVersion completed");
        if (co_await FetchForPublishType()) {
            ZORVDebug::Log("[Game] ✅ GetRemoteConfigurationAsync completed");
            co_return true;
        }
        ZORVDebug::LogError("[Game] Failed to get configuration (Dev or Production mode)");
    } catch (const std::exception& error) {
        ZORVDebug::LogError(Format("[Game] GetRemoteConfigurationAsync failed: {0}", error.what()));
        ZORVDebug::LogError("[Game] Stack trace: " + base::StackTextOf(error));
    }
    co_return false;
}

void Game::GetRemoteConfiguration() { engine::Spawn(GetRemoteConfigurationAsync()); }

Game::OptionalText Game::announcementUrl() { return TextOf("announcement"); }

std::string Game::sdkRequestUrl() { return TextOf("sdkUrl").value_or(BuildSettings::accountService.Get()); }

Game::OptionalText Game::latestAppVersion() { return TextOf("appver"); }

Game::OptionalText Game::latestAppUri() { return TextOf("appuri"); }

// Only a stored false turns updates off: no settings, no key or a value of another type mean true.
bool Game::updateEnabled() {
    if (_remoteConfiguration) return _remoteConfiguration->GetBool("updateEnabled", true);
    ZORVDebug::Log("remoteConfiguration is null");
    return true;
}

int Game::serverID() { return _remoteConfiguration ? _remoteConfiguration->GetInt("serverId", 1) : 1; }

std::string Game::serverName() { return TextOf("serverName").value_or(""); }

// Gives a copy, so the caller's list outlives a reset of the settings.
std::vector<std::string> Game::Mirrors() {
    if (!_remoteConfiguration || !_remoteConfiguration->cdns()) return {};
    return *_remoteConfiguration->cdns();
}

void Game::GetAnnouncementConfig() {
    const std::string url = announcementUrl().value_or("");
    if (url.empty()) {
        Announce({});
    } else {
        instance->StartRoutine(FetchAnnouncement(url));
    }
}

}  // namespace lumbra
