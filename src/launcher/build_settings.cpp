#include "launcher/build_settings.h"

#include <tuple>

#include "base/crypto/encoding.h"
#include "base/text/format.h"
#include "engine/loop/console.h"

namespace lumbra::BuildSettings {
namespace {

constexpr size_t kPublicKeyBytes = 32;

[[noreturn]] void Refuse(const engine::SettingBase& setting, std::string_view problem) {
    throw engine::SettingsError(base::Concat(engine::Settings::kFileName, ": '", setting.Key(), "' ", problem));
}

/// The network lines that the build fetches its remote settings over. A Dev build asks its runtime configuration's
/// servers too, so it may have none.
const engine::Setting<std::string>* LinesInUse() {
    const bool partner = IsPartnerPlatform(releasePlatform.Get());
    switch (publishType.Get()) {
        case BuildPublishType::Dev: return nullptr;
        case BuildPublishType::Test: return partner ? &partnerTestLines : &testLines;
        case BuildPublishType::Product: break;
    }
    return partner ? &partnerProductionLines : &productionLines;
}

}  // namespace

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
engine::Setting<bool> allowUnsignedModules{"modules.allowUnsigned", false};

void Check() {
    for (const auto* lines : {&productionLines, &testLines, &partnerProductionLines, &partnerTestLines}) {
        try {
            std::ignore = base::Format(lines->Get(), 1);
        } catch (const base::FormatError&) {
            Refuse(*lines, "may have braces only in {0}");
        }
    }
    if (const auto* lines = LinesInUse(); lines && lines->Get().empty()) {
        Refuse(*lines,
               base::Concat("is not set, and a ", publishType.Get(), " build fetches its remote settings there"));
    }
    for (const auto* key : {&EncryptionKey, &EncryptionIV, &XorKey}) {
        if (key->Get().empty()) Refuse(*key, "is not set");
    }
    const std::string& hex = modulePublicKey.Get();
    if (!hex.empty() && base::TryFromHex(hex).value_or("").size() != kPublicKeyBytes) {
        Refuse(modulePublicKey, "must be 64 hex digits");
    }
    if (hex.empty() && allowUnsignedModules.Get()) {
        engine::Console::Warning(base::Concat(engine::Settings::kFileName, ": '", allowUnsignedModules.Key(),
                                              "' is set and there is no public key: downloaded modules run unchecked"));
    }
}

}  // namespace lumbra::BuildSettings
