#include "launcher/build_settings.h"

namespace lumbra::BuildSettings {

engine::Setting<ReleasePlatform> releasePlatform{"release.platform", ReleasePlatform::None};
engine::Setting<BuildPublishType> publishType{"release.publishType", BuildPublishType::Dev};

engine::Setting<std::string> productionLines{"hosts.lines.production", ""};
engine::Setting<std::string> testLines{"hosts.lines.test", ""};
engine::Setting<std::string> partnerProductionLines{"hosts.lines.partnerProduction", ""};
engine::Setting<std::string> partnerTestLines{"hosts.lines.partnerTest", ""};
engine::Setting<std::string> accountService{"hosts.account", ""};

engine::Setting<std::string> EncryptionKey{"modules.encryptionKey", ""};
engine::Setting<std::string> EncryptionIV{"modules.encryptionIV", ""};
engine::Setting<std::string> XorKey{"modules.xorKey", ""};
engine::Setting<std::string> modulePublicKey{"modules.publicKey", ""};

}  // namespace lumbra::BuildSettings
