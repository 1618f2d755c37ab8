#include "scenes/download/app_version_gate.h"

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
    if (latest.empty()) {
        ZORVDebug::LogError("[AssetsController] ❌ Failed to get latest app version from remote configuration");
        D::LogError("获取版本号失败");
        return false;
    }
    const std::optional<std::string>& local = Game::version();
    ZORVDebug::Log("[AssetsController] 📊 Version Comparison:");
    ZORVDebug::Log("[AssetsController]   ├─ Local Version (Game.version): " + local.value_or("NULL"));
    ZORVDebug::Log("[AssetsController]   └─ Server Version (Game.latestAppVersion): " + latest);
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

bool Admit() {
    if (IsDevBuild()) {
        ZORVDebug::Log("[AssetsController] 🔄 Dev build - Skipping version check, proceeding to update process");
        return true;
    }
    if (VersionsMatch()) return true;
    RequestDialog(DownloadLanguage::GetLanguageDes("UpdateAppDesc"), DownloadLanguage::GetLanguageDes("Download"),
                  GotoDownloadPage, engine::Application::Quit);
    return false;
}

void GotoDownloadPage() { engine::UrlOpener::Open(DownloadPage()); }

}  // namespace lumbra::AppVersionGate
