/*
 * Gets the remote settings over one of two routes and leaves them in `Game`. The production route
 * asks the network lines for a single document; the Dev route first looks for an asset version, on
 * the lines and then on a server, and then loads the settings from that server. Both hand the text
 * to `ParseRemoteConfigurationResponse`, which picks the member for the app version, stores it
 * with the versions it names and only then dispatches `OnGetRemoteConfiguration`. A settings
 * request that fails opens a retry dialog, whose action runs the whole fetch again.
 */
#include "launcher/settings/settings_fetch.h"

#include "assets/manifests/patch_manifests.h"
#include "base/exception.h"
#include "base/json.h"
#include "engine/async/waits.h"
#include "engine/net/http_client.h"
#include "framework/events/event_center.h"
#include "framework/files/unix_path.h"
#include "framework/log/zorv_debug.h"
#include "launcher/dialog_request.h"
#include "launcher/game.h"
#include "launcher/net/network_lines.h"
#include "launcher/tables/download_event_definition.h"

namespace lumbra {
namespace {

using BuildTool::VersionsCorrelationManifest;
using HttpResult = Game::HttpResult;

constexpr int kLineTimeoutMs = 6000;
constexpr int kProductionLines = 3;
constexpr int kDevLines = 2;
constexpr int kDevTimeoutMs = 8000;
constexpr int kDevRetries = 2;
// Waited after a document that arrived but could not be used. That case opens no dialog, and the
// caller gets its false only after this pause.
constexpr double kPauseAfterBadDocument = 1;

// The error text goes to the log only; the dialog request gets the fixed name `NetworkError`.
void ShowNetworkErrorDialog(const std::string& error) {
    ZORVDebug::LogError(error);
    RequestRetryDialog("NetworkError", &Game::GetRemoteConfiguration);
}

/// Whether the request was answered with a success. If not, the player is asked to retry.
bool CheckStatus(const HttpResult& result, std::string_view what, const std::string& url) {
    if (result.IsResponseSuccess()) return true;
    ShowNetworkErrorDialog(
        Format("[Game] {0} request failed - State: {1}, URL: {2}", what, StateOf(*result.Request), url));
    return false;
}

// Passes the function `GetVersionUrl` along with the first URL, so the request can ask for a URL
// again and is not tied to `url`. The ceiling goes by reference into a task that outlives this
// call, so it must live until the task ends, as the namespace-level `remoteSettingsCeiling` does.
Task<HttpResult> GetOverLines(std::string url, int maxLines, const BodyCeiling& ceiling) {
    return Game::HttpGetWithNetworkLinesAsync(std::move(url), &NetworkLines::GetVersionUrl, kLineTimeoutMs, maxLines,
                                              ceiling);
}

/// Takes the asset version of the first entry for the running app version. Gives the error of a text that is no
/// versions-correlation manifest.
std::optional<Error> AdoptAssetVersion(const std::string& yaml, std::string_view foundLine) {
    const auto [manifest, error] = VersionsCorrelationManifest::StringConvert(yaml);
    // A manifest that parses but has no list returns an empty error here, so it counts as no match
    // and not as a failure.
    if (error || !manifest || !manifest->VersionsCorrelation) return error;
    for (const auto& [key, entry] : *manifest->VersionsCorrelation) {
        // Versions must be equal, and the first match wins. With the entries 1.2 -> 57 and 1.3 ->
        // 60 and the app at 1.3, the first is skipped and 60 is set. Without a match nothing is
        // set and no error is given.
        if (entry.version != Game::version()) continue;
        Game::SetAssetVersion(entry.pathVersion);
        ZORVDebug::Log(Format("{0}: {1} -> assetVersion: {2}", foundLine, entry.version, entry.pathVersion));
        break;
    }
    return std::nullopt;
}

/// Whether the network lines had an asset version. They normally serve the settings document instead.
Task<bool> LookUpAssetVersionOnLines() {
    const std::string url = NetworkLines::GetVersionUrl();
    if (url.empty()) co_return false;
    ZORVDebug::Log("[Game] 🌐 Trying NetworkLines for version correlation manifest");
    const auto result = co_await GetOverLines(url, kDevLines, manifestCeiling);
    if (result.IsSuccess) {
        ZORVDebug::Log("[Game] ✅ Successfully obtained version info from NetworkLines");
    } else {
        ZORVDebug::LogWarning(
            Format("[Game] NetworkLines version request failed: {0}, falling back to local path", result.ErrorMessage));
    }
    // This test decides whether the body is read; `IsSuccess` above only picks the log line.
    if (result.IsResponseSuccess()) {
        const std::string text = *result.ResponseText();
        ZORVDebug::Log("[Game] NetworkLines version response: " + text);
        if (const auto error = AdoptAssetVersion(text, "[Game] Found matching version from NetworkLines")) {
            ZORVDebug::LogWarning(Format("[Game] Failed to parse NetworkLines version manifest: {0}", *error));
        }
    }
    // Judged by what `Game` holds now, not by the response: a failed request, a text that is no
    // manifest and a manifest without a match all leave the asset version unset and give false.
    // This relies on `GetRemoteConfigurationAsync` having cleared it first.
    co_return !Game::assetVersion().value_or("").empty();
}

/// False ends the fetch. A manifest that is out of reach does not, but an error status does.
Task<bool> LookUpAssetVersionOnServer(std::string severPath) {
    const std::string path = UnixPath::Combine(severPath, "versions_correlation_manifest.yaml");
    ZORVDebug::Log("[Game] Trying local version correlation manifest: " + path);
    const auto result = co_await Game::HttpGetAsync(path, kDevTimeoutMs, kDevRetries, manifestCeiling);
    if (!result.IsSuccess) {
        ZORVDebug::LogWarning(Format("[Game] ⚠️ Version correlation manifest not available: {0}", result.ErrorMessage));
        ZORVDebug::LogWarning("[Game] Skipping version correlation step, proceeding to settings...");
        // The settings can still bring an asset version through `StoreVersions`, so the fetch goes
        // on without the manifest.
        co_return true;
    }
    if (!CheckStatus(result, "Version", path)) co_return false;

    const std::string text = *result.ResponseText();
    ZORVDebug::Log("[Game] Version manifest response: " + text);
    const auto error = AdoptAssetVersion(text, "[Game] Found matching version");
    if (error) ZORVDebug::LogError(Format("[Game] StringConvert VersionsCorrelationManifest Error: {0}", *error));
    // A text that is no manifest ends the fetch, while a manifest without an entry for this app
    // version does not.
    co_return !error;
}

std::string MembersOf(const base::Json& document) {
    if (document.empty()) return "none";
    std::string names;
    for (const auto& [name, value] : document.items()) names += (names.empty() ? "" : ", ") + name;
    return names;
}

// Runs after the manifest lookups of the Dev route, so an asset version in the settings replaces
// the one from the manifest. A missing key leaves the present value alone. A value that is no
// integer throws, and the caller's catch turns that into false.
void StoreVersions(const RemoteConfiguration& settings, const std::string& sourceType) {
    if (const auto zipVersion = settings.GetStrictInt(Game::ZipVersionKey)) {
        Game::SetZipVersion(std::to_string(*zipVersion));
        ZORVDebug::Log(Format("[Game] {0} ZipVersion: {1}", sourceType, *zipVersion));
    }
    if (const auto assetVersion = settings.GetStrictInt(Game::AssetsKey)) {
        Game::SetAssetVersion(std::to_string(*assetVersion));
        ZORVDebug::Log(Format("[Game] {0} AssetVersion: {1}", sourceType, *assetVersion));
    }
}

}  // namespace

Task<bool> SettingsFetch::GetProdVersionAsync() {
    try {
        ZORVDebug::Log("[Game] Starting GetProdVersionAsync with NetworkLines integration");
        ZORVDebug::Log("[Game] 🌐 Using NetworkLines.GetVersionUrl() for production version retrieval");
        const std::string url = NetworkLines::GetVersionUrl();
        if (url.empty()) {
            ShowNetworkErrorDialog("[Game] ❌ NetworkLines.GetVersionUrl() returned empty URL");
            co_return false;
        }

        ZORVDebug::Log("[Game] Initial version URL from NetworkLines: " + url);
        const auto result = co_await GetOverLines(url, kProductionLines, remoteSettingsCeiling);
        if (!result.IsSuccess) {
            ShowNetworkErrorDialog(Format("[Game] ❌ Production request failed: {0}", result.ErrorMessage));
            co_return false;
        }
        if (!CheckStatus(result, "Production version", url)) co_return false;

        if (ParseRemoteConfigurationResponse(*result.ResponseText(), "Production")) {
            ZORVDebug::Log("[Game] ✅ GetProdVersionAsync completed successfully");
            co_return true;
        }
        ZORVDebug::LogError("[Game] ❌ Failed to parse production configuration response");
        co_await engine::Delay(kPauseAfterBadDocument);
    } catch (const std::exception& error) {
        ZORVDebug::LogError(Format("[Game] GetProdVersionAsync exception: {0}", error.what()));
    }
    co_return false;
}

Task<bool> SettingsFetch::GetLocalLatestVersionAsync(std::string severPath) {
    try {
        ZORVDebug::Log("[Game] Starting GetLocalLatestVersionAsync with NetworkLines support (Dev mode)");
        ZORVDebug::Log("[Game] Provided severPath: " + severPath);
        // The server's manifest is asked only if the lines gave no asset version. Lines true: go
        // on at once. Lines false, server true: go on, perhaps without an asset version. Both
        // false: stop before the settings are requested.
        if (!co_await LookUpAssetVersionOnLines() && !co_await LookUpAssetVersionOnServer(severPath)) co_return false;

        const std::string path = UnixPath::Combine(severPath, "settings");
        ZORVDebug::Log("[Game] Getting settings from: " + path);
        const auto result = co_await Game::HttpGetAsync(path, kDevTimeoutMs, kDevRetries, remoteSettingsCeiling);
        if (!result.IsSuccess) {
            ShowNetworkErrorDialog(Format("[Game] ❌ Settings request failed: {0}", result.ErrorMessage));
            co_return false;
        }
        if (!CheckStatus(result, "Settings", path)) co_return false;

        if (ParseRemoteConfigurationResponse(*result.ResponseText(), "Local")) {
            ZORVDebug::Log("[Game] ✅ GetLocalLatestVersionAsync completed successfully");
            co_return true;
        }
        ZORVDebug::LogError("[Game] ❌ Failed to parse local configuration response");
        co_await engine::Delay(kPauseAfterBadDocument);
    } catch (const std::exception& error) {
        ZORVDebug::LogError(Format("[Game] GetLocalLatestVersionAsync exception: {0}", error.what()));
    }
    co_return false;
}

bool SettingsFetch::ParseRemoteConfigurationResponse(const std::string& responseText, const std::string& sourceType) {
    try {
        const std::string key = base::Concat(Game::Prefix, Game::version());
        ZORVDebug::Log(Format("[Game] {0} config response for key {1}: {2}", sourceType, key, responseText));
        const base::Json document = base::ParseJson(responseText);
        if (!document.is_object()) throw base::InvalidCastError("The document is not a JSON object.");
        const base::Json* member = base::FindMember(document, key);
        if (!member) {
            ZORVDebug::LogWarning(Format("[Game] No matching version key: {0} in {1} config", key, sourceType));
            ZORVDebug::LogError(
                Format("[Game] ❌ The remote settings have no member {0}, for the app's version {1}; "
                       "they have {2}",
                       key, Game::version(), MembersOf(document)));
            return false;
        }

        // The new object is complete before it is assigned, so a list with an element that is no
        // text throws here and leaves the stored pointer as it was. A member that is null passes
        // as settings without values.
        Game::_remoteConfiguration = std::make_shared<const RemoteConfiguration>(*member);
        ZORVDebug::Log("[Game] ✅ _remoteConfiguration has been set successfully from " + sourceType);
        StoreVersions(*Game::_remoteConfiguration, sourceType);
        ZORVDebug::Log(Format("[Game] ✅ {0} configuration parsed successfully (CDN count: {1})", sourceType,
                              Game::Mirrors().size()));
        // Dispatched last, so listeners already find the settings and both versions in `Game`.
        EventCenter::Dispatch(DownloadEventDefinition::OnGetRemoteConfiguration);
        return true;
    } catch (const std::exception& error) {
        ZORVDebug::LogError(Format("[Game] ❌ Failed to parse {0} configuration: {1}", sourceType, error.what()));
        return false;
    }
}

}  // namespace lumbra
