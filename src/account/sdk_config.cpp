#include "account/sdk_config.h"

namespace lumbra::LumbraSDK::SdkSettings {

engine::Setting<std::string> appId{"account.appId", ""};
engine::Setting<std::string> appKey{"account.appKey", ""};
engine::Setting<std::string> testAccount{"account.testAccount", "740318265"};
engine::Setting<std::string> developerAccount{"account.developerAccount", ""};
engine::Setting<std::string> policyHost{"hosts.policy", ""};

}  // namespace lumbra::LumbraSDK::SdkSettings
