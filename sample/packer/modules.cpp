#include <optional>

#include <yaml-cpp/yaml.h>

#include "base/crypto/encoding.h"
#include "base/crypto/signature.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "launcher/build_settings.h"
#include "launcher/modules/module_file.h"
#include "packing.h"

namespace sample {
namespace {

namespace ModuleFile = lumbra::ModuleFile;
using lumbra::BuildSettings::modulePublicKey;

/// Empty when there is none to be read.
std::string PublicKeyIn(const std::string& builtin) try {
    return YAML::LoadFile(base::JoinPath(builtin, engine::Settings::kFileName))[modulePublicKey.Key()]
        .as<std::string>();
} catch (const YAML::Exception&) {
    return {};
}

/// Adds the two files of a module.
void Add(SealedModules& sealed, const std::string& module, const std::string& stored, std::string signature) {
    const std::string name = ModuleFile::StoredName(module);
    sealed.files[name] = stored;
    sealed.files[name + ModuleFile::kSignatureSuffix] = std::move(signature);
}

std::optional<SealedModules> WithEarlierSignatures(const Files& encrypted, const Output& earlier) {
    SealedModules sealed{.publicKey = PublicKeyIn(earlier.builtin)};
    modulePublicKey.Set(sealed.publicKey);
    for (const auto& [module, stored] : encrypted) {
        const std::string path = base::JoinPath(earlier.Release(1), ModuleFile::StoredName(module));
        auto signature = base::TryReadFile(path + ModuleFile::kSignatureSuffix);
        if (!signature || !ModuleFile::Verify(module, stored, *signature)) return std::nullopt;
        Add(sealed, module, stored, std::move(*signature));
    }
    return sealed;
}

SealedModules WithNewSignatures(const Files& encrypted) {
    // The private key is never stored. A real game keeps its own where only its release process can reach it.
    const base::SigningKeys keys = base::NewSigningKeys();
    SealedModules sealed{.publicKey = base::ToHex(keys.publicKey)};
    for (const auto& [module, stored] : encrypted) {
        Add(sealed, module, stored, ModuleFile::Sign(module, stored, keys.privateKey));
    }
    return sealed;
}

}  // namespace

SealedModules SealModules(const Output& earlier) {
    Files encrypted;
    for (const auto& [module, path] : Sources::Modules()) encrypted[module] = ModuleFile::Encrypt(base::ReadFile(path));
    if (auto sealed = WithEarlierSignatures(encrypted, earlier)) return *std::move(sealed);
    return WithNewSignatures(encrypted);
}

}  // namespace sample
