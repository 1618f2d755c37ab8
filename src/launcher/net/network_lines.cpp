/*
 * Builds the settings URL of each line and picks the entries that belong to the current line out
 * of the remote settings. One index selects both the URL and the entries of the per-line lists,
 * while a second one walks the API list. The URLs are built by `Init` or on first use and then
 * kept, so `Game::instance` needs its platform and publish type by then, and a later change shows
 * only after another `Init`.
 */
#include "launcher/net/network_lines.h"

#include <array>

#include "engine/loop/console.h"
#include "framework/guards.h"
#include "framework/log/rd.h"
#include "framework/log/zorv_debug.h"
#include "launcher/build_settings.h"
#include "launcher/game.h"

namespace lumbra::NetworkLines {
namespace {

constexpr int MaxNumber = 3;

std::optional<std::array<std::string, MaxNumber>> versionUrls;
int index = 0;
int apiIndex = 0;

// Two choices pick one of four patterns: product or not, so that Dev uses the test lines as well,
// and partner or own.
const std::string& VersionUrlFormat() {
    const bool product = Game::instance->buildPublishType == BuildPublishType::Product;
    const auto& own = product ? BuildSettings::productionLines : BuildSettings::testLines;
    const auto& partner = product ? BuildSettings::partnerProductionLines : BuildSettings::partnerTestLines;
    const auto& pattern = (IsPartnerPlatform(Game::instance->platform) ? partner : own).Get();
    ZORVDebug::Log("[NetworkLines] versionUrlFormat: " + pattern);
    return pattern;
}

// The first use also sets both indices to 0, so a move made before it is lost.
void EnsureInitialized() {
    if (!versionUrls) Init();
}

using ListGetter = const RemoteConfiguration::List& (RemoteConfiguration::*)() const;

/// An entry of one of the settings' lists, which is also noted in the diary.
std::optional<std::string> Entry(ListGetter getter, int position, std::string_view label) {
    std::optional<std::string> entry;
    if (const auto settings = Game::remoteConfiguration()) {
        const auto& list = (*settings.*getter)();
        if (!Safe::IsOutOfRange(list, position)) entry = Safe::Get(list, position);
    }
    RD::Log(base::Concat(label, entry));
    return entry;
}

int ApiCount() {
    const auto settings = Game::remoteConfiguration();
    return settings && settings->apis() ? static_cast<int>(settings->apis()->size()) : 0;
}

}  // namespace

void Init() {
    index = 0;
    apiIndex = 0;
    std::array<std::string, MaxNumber> urls;
    for (int line = 0; line < MaxNumber; ++line) {
        // Lines are numbered from 1 in the URL but stored from 0: index 0 gets number 1, and index
        // 2 gets 3.
        urls[line] = Format(VersionUrlFormat(), line + 1);
        ZORVDebug::Log(Format("[NetworkLines] versionUrls[{0}]: {1}", line, urls[line]));
    }
    versionUrls = std::move(urls);
}

// The remainder wraps the index: from 2 it goes to (2 + 1) % 3 = 0.
int NextLine() { return index = (index + 1) % MaxNumber; }

std::string GetVersionUrl() {
    EnsureInitialized();
    const std::string url = (*versionUrls)[index];
    RD::Log("version url: " + url);
    engine::Console::Log("version url: " + url);
    return url;
}

std::optional<std::string> GetMaintainStatusUrl() {
    return Entry(&RemoteConfiguration::intercept, index, "maintain status url: ");
}

std::optional<std::string> GetIpAndUidStatusUrl() {
    return Entry(&RemoteConfiguration::wl, index, "ip and uid status url: ");
}

std::optional<std::string> GetIpPassUrl() { return Entry(&RemoteConfiguration::ipWl, index, "ip passurl: "); }

int Count() {
    // Settings without an API list count as 0 and do not fall back to the runtime configuration.
    return Game::remoteConfiguration() ? ApiCount() : static_cast<int>(Game::runtimeConfiguration()->urls.size());
}

// With two APIs the index goes 0, 1, 0. With none it stays 0, since 0 + 1 is not below 0.
int NextApiLine() { return apiIndex = apiIndex + 1 < ApiCount() ? apiIndex + 1 : 0; }

std::optional<std::string> GetApi() {
    EnsureInitialized();
    auto api = Entry(&RemoteConfiguration::apis, apiIndex, "api: ");
    engine::Console::Log(base::Concat("GetApi : ", api));
    return api;
}

}  // namespace lumbra::NetworkLines
