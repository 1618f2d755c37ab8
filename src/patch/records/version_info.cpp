#include "patch/records/version_info.h"

namespace lumbra::PatchDownloader {

engine::Setting<std::string> VersionInfo::storePage{"patch.storePage", "https://store.lumbra.example/app"};
engine::Setting<std::string> VersionInfo::versionServiceHost{"patch.versionServiceHost",
                                                             "https://version.dev.lumbra.example"};
engine::Setting<std::vector<std::string>> VersionInfo::developmentHosts{
    "patch.developmentHosts", {"https://patch1.dev.lumbra.example", "https://patch2.dev.lumbra.example"}};

VersionInfo VersionInfo::CreateDefault() {
    const std::string& service = versionServiceHost.Get();
    VersionInfo info;
    info._api = {service + "/getConnector.nd"};
    for (const std::string& host : developmentHosts.Get()) info._cdn.push_back(host + "/newProd/patches/dev");
    info._getIntercept = {service + "/getIntercept.nd"};
    info._versionUpdateUrl = service + "/getLastVersion.nd";
    info._crashUrl = service + "/postCrash.nd";
    info._crashUrlLocal = service + "/postCrashLocal.nd";
    return info;
}

}  // namespace lumbra::PatchDownloader
