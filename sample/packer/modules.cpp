#include <filesystem>

#include "base/crypto/encoding.h"
#include "base/crypto/signature.h"
#include "base/exception.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/text/strings.h"
#include "launcher/modules/module_file.h"
#include "packing.h"

namespace sample {
namespace {

namespace ModuleFile = lumbra::ModuleFile;

/// The private key of the earlier packings, or a new one that is kept for the next. Only its owner may read it.
std::string SigningKey(const std::string& path, bool& isNew) {
    if (const auto text = base::TryReadFile(path)) {
        const auto key = base::TryFromHex(base::Trim(*text));
        if (!key || key->size() != 32) throw base::ArgumentError(path + " holds no signing key: delete it to make one");
        isNew = false;
        return *key;
    }
    std::string key = base::NewSigningKeys().privateKey;
    base::CreateFolder(base::FolderOf(path));
    // Made private while it is still empty, so that no other user may read the key at any moment.
    base::WriteFile(path, "");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    base::WriteFile(path, base::ToHex(key) + "\n");
    isNew = true;
    return key;
}

}  // namespace

SealedModules SealModules(const std::string& keyFile, int versions) {
    SealedModules sealed;
    const std::string privateKey = SigningKey(keyFile, sealed.isNewKey);
    sealed.publicKey = base::ToHex(base::PublicKeyOf(privateKey));
    for (const auto& [module, path] : Sources::Modules()) {
        const std::string stored = ModuleFile::Encrypt(base::ReadFile(path));
        const std::string name = ModuleFile::StoredName(module);
        for (int version = 1; version <= versions; ++version) {
            Files& release = sealed.releases[version];
            release[name] = stored;
            release[name + ModuleFile::kSignatureSuffix] = ModuleFile::Sign(module, version, stored, privateKey);
        }
    }
    return sealed;
}

}  // namespace sample
