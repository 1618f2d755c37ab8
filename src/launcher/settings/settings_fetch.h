#pragma once

#include <string>

#include "framework/net/body_ceiling.h"
#include "framework/vocabulary.h"

namespace lumbra {

inline BodyCeiling remoteSettingsCeiling{"The remote settings document", "ceilings.remoteSettings", 4 << 20};

/// The two ways to the remote settings. Both store them in `Game`, log their failures and never throw.
/// Main thread only.
class SettingsFetch {
public:
    /// For Test and Product builds: the settings document of the network lines.
    static Task<bool> GetProdVersionAsync();
    /// For Dev builds: the asset version that goes with the app version, and then "settings" below `severPath`.
    static Task<bool> GetLocalLatestVersionAsync(std::string severPath);

private:
    static bool ParseRemoteConfigurationResponse(const std::string& responseText, const std::string& sourceType);
};

}  // namespace lumbra
