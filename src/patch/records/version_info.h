#pragma once

#include <string>
#include <vector>

#include "engine/platform/settings.h"

namespace lumbra::PatchDownloader {

/// The endpoints that the downloader falls back on when nobody gives it mirrors.
class VersionInfo {
public:
    /// Settings of the build. A host is written with its scheme.
    static engine::Setting<std::string> storePage;
    static engine::Setting<std::string> versionServiceHost;
    static engine::Setting<std::vector<std::string>> developmentHosts;

    /// With the development endpoints filled in.
    [[nodiscard]] static VersionInfo CreateDefault();

    [[nodiscard]] const std::string& Version() const { return _version; }
    [[nodiscard]] const std::string& AppVersion() const { return _appVersion; }
    [[nodiscard]] const std::string& AppUri() const { return _appUri; }
    [[nodiscard]] const std::vector<std::string>& Api() const { return _api; }
    [[nodiscard]] const std::vector<std::string>& Cdn() const { return _cdn; }
    [[nodiscard]] const std::vector<std::string>& GetIntercept() const { return _getIntercept; }
    [[nodiscard]] int Resv() const { return _resv; }
    [[nodiscard]] const std::string& VersionUpdateUrl() const { return _versionUpdateUrl; }
    [[nodiscard]] const std::string& CrashUrl() const { return _crashUrl; }
    [[nodiscard]] const std::string& CrashUrlLocal() const { return _crashUrlLocal; }

private:
    std::string _version = "winnew3.0.1001";
    std::string _appVersion = "3.0.1001";
    std::string _appUri = storePage.Get();
    std::vector<std::string> _api;
    std::vector<std::string> _cdn;
    std::vector<std::string> _getIntercept;
    int _resv = 1;
    std::string _versionUpdateUrl;
    std::string _crashUrl;
    std::string _crashUrlLocal;
};

}  // namespace lumbra::PatchDownloader
