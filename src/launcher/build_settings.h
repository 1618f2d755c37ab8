#pragma once

#include <string>

#include "engine/platform/settings.h"
#include "launcher/release.h"

/// What the launcher takes from the build's settings file. No host and no key has a default.
namespace lumbra::BuildSettings {

/// What a `Game` starts with, unless its scene data says otherwise.
extern engine::Setting<ReleasePlatform> releasePlatform;
extern engine::Setting<BuildPublishType> publishType;

/// The URL of the remote settings, with "{0}" for the number of the network line.
extern engine::Setting<std::string> productionLines;
extern engine::Setting<std::string> testLines;
extern engine::Setting<std::string> partnerProductionLines;
extern engine::Setting<std::string> partnerTestLines;

/// The root URL of the account service, ending in "/", for as long as the remote settings name none.
extern engine::Setting<std::string> accountService;

/// The texts from which the keys of the module cipher are cut.
extern engine::Setting<std::string> EncryptionKey;
extern engine::Setting<std::string> EncryptionIV;
extern engine::Setting<std::string> XorKey;
/// The Ed25519 key, as 64 hex digits, that downloaded modules must be signed for.
extern engine::Setting<std::string> modulePublicKey;
/// Lets a build without that key load downloaded modules unchecked. A build with the key ignores it.
extern engine::Setting<bool> allowUnsignedModules;

/// Finds at the start the values that would otherwise fail only in use, some of them after a whole download. Throws a
/// SettingsError that names the key. Warns of unchecked modules.
void Check();

}  // namespace lumbra::BuildSettings
