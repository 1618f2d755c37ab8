#pragma once

#include <string>

#include "engine/platform/settings.h"

namespace lumbra::LumbraSDK {

/// What the account SDK takes from the build's settings file.
namespace SdkSettings {

/// Base64 texts of 32 and 16 bytes, which the service holds too.
extern engine::Setting<std::string> appId;
extern engine::Setting<std::string> appKey;
/// Passes for an account although it is neither a phone number nor an address.
extern engine::Setting<std::string> testAccount;
/// What the developers' panel starts with.
extern engine::Setting<std::string> developerAccount;
/// The root URL of the policy pages.
extern engine::Setting<std::string> policyHost;

}  // namespace SdkSettings

/// How the service knows this game.
struct SdkConfig {
    const std::string game_id = "1";
    const std::string merchant_id = "1";
    const std::string region = "1";
    const std::string server_id = "1";
    const std::string version = "1";
    /// The key and the vector of the payload cipher. They also enter every account sign.
    const std::string& app_id = SdkSettings::appId.Get();
    const std::string& app_key = SdkSettings::appKey.Get();
};

}  // namespace lumbra::LumbraSDK
