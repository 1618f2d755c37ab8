/*
 * Decides whether the app may go on to its resource update, and from which mirrors. Admit passes a
 * Dev build at once; any other build needs a local version equal to the latest one, or a dialog is
 * requested that leads to the download page or quits. The page comes from the remote settings if
 * they name one, else from the platform's setting or the official one. No state is kept here: the
 * functions read Game at each call, so their answers follow the settings loaded at that moment.
 */
#include "scenes/download/app_version_gate.h"

#include "base/json.h"
#include "base/text/format.h"
#include "base/text/strings.h"
#include "engine/application.h"
#include "engine/platform/url_opener.h"
#include "framework/log/d.h"
#include "framework/log/zorv_debug.h"
#include "launcher/dialog_request.h"
#include "launcher/game.h"
#include "launcher/texts/download_language.h"

namespace lumbra::AppVersionGate {
namespace {

// The site expects these very words: no version is filled in.
constexpr const char* kOfficialQuery = "?from=1&class=Game.version&";

bool IsDevBuild() { return Game::instance->buildPublishType == BuildPublishType::Dev; }

bool VersionsMatch() {
    const std::string latest = Game::latestAppVersion().value_or("");
    // An unknown latest version counts as a mismatch. Without this test, an empty local version
    // would equal the empty fallback and pass.
    if (latest.empty()) {
        ZORVDebug::LogError("[AssetsController] ❌ Failed to get latest app version from remote configuration");
        D::LogError("获取版本号失败");
        return false;
    }
    const std::optional<std::string>& local = Game::version();
    ZORVDebug::Log("[AssetsController] 📊 Version Comparison:");
    ZORVDebug::Log("[AssetsController]   ├─ Local Version (Game.version): " + local.value_or("NULL"));
    ZORVDebug::Log("[AssetsController]   └─ Server Version (Game.latestAppVersion): " + latest);
    // An absent local version is unequal to any text, so it fails too. The match is exact: "1.2"
    // and "1.2.0" differ.
    if (local == latest) {
        ZORVDebug::Log("[AssetsController] ✅ App version matched - Proceeding to resource update check");
        ZORVDebug::Log(Format("[AssetsController]   Asset version to check: {0}", Game::assetVersion()));
        return true;
    }
    ZORVDebug::LogWarning("[AssetsController] ⚠️ APP VERSION MISMATCH - Force update required!");
    ZORVDebug::LogWarning(Format("[AssetsController]   Current: {0} → Required: {1}", local, latest));
    ZORVDebug::Log("[AssetsController] 📲 Showing force update dialog to user");
    return false;
}

std::string DownloadPage() {
    if (std::string named = Game::latestAppUri().value_or(""); !named.empty()) return named;
    // The platform matters only when isLumbra is false. A platform without a case of its own falls
    // through to the official page.
    if (!Game::isLumbra()) {
        switch (Game::instance->platform) {
            case ReleasePlatform::Oskavi: return oskaviPage.Get();
            case ReleasePlatform::QooApp: return qooAppPage.Get();
            case ReleasePlatform::DMM: return dmmPage.Get();
            case ReleasePlatform::U8Combain: return googlePlayPage.Get();
            default: break;
        }
    }
    return officialPage.Get() + kOfficialQuery;
}

}  // namespace

// The list may be empty, in which case AssetsController::UpdateProcess goes on to login without an
// update.
std::vector<std::string> ChooseMirrors() {
    if (IsDevBuild()) {
        ZORVDebug::Log("[AssetsController] 📦 Dev build - Using runtime configuration URLs");
        return Game::runtimeConfiguration()->urls;
    }
    std::vector<std::string> mirrors = Game::Mirrors();
    ZORVDebug::Log(
        Format("[AssetsController] 📦 Production build - Using remote CDN configuration ({0} CDNs)", mirrors.size()));
    return mirrors;
}

std::optional<std::string> FindMirrorMistake(const std::vector<std::string>& mirrors, const std::string& patchVersion) {
    const auto settings = Game::remoteConfiguration();
    // Each of these means that there is no mistake to report: mirrors were found, no patch is
    // named, updates are off, a Dev build uses its own URLs, or there are no settings to look
    // into.
    if (!mirrors.empty() || patchVersion.empty() || !Game::updateEnabled() || IsDevBuild() || !settings) {
        return std::nullopt;
    }
    const std::string where = base::Concat("The remote settings of the app's version ", Game::version().value_or(""));
    const base::Json* list = settings->GetJsonData("cdn");
    if (!list) {
        // Listing the members that are there brings a misspelling to light: with "cnd" and
        // "version" present, the message ends in "they have cnd, version".
        return base::Concat(where, " have no member \"cdn\", the list of mirrors; they have ",
                            base::Join(settings->Keys(), ", "));
    }
    if (!list->is_array()) return where + " give \"cdn\" as no list: it must be a list of mirror URLs, [\"...\"]";
    // An empty list says that there is no update to be had.
    return std::nullopt;
}

bool Admit() {
    if (IsDevBuild()) {
        ZORVDebug::Log("[AssetsController] 🔄 Dev build - Skipping version check, proceeding to update process");
        return true;
    }
    if (VersionsMatch()) return true;
    // This only asks for the dialog and does not wait for it. The player's choice comes later,
    // through the two callbacks.
    RequestDialog(DownloadLanguage::GetLanguageDes("UpdateAppDesc"), DownloadLanguage::GetLanguageDes("Download"),
                  GotoDownloadPage, engine::Application::Quit);
    return false;
}

// The page is worked out at the click, so settings that arrived while the dialog was open still
// count.
void GotoDownloadPage() { engine::UrlOpener::Open(DownloadPage()); }

}  // namespace lumbra::AppVersionGate
