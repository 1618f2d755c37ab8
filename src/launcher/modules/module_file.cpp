#include "launcher/modules/module_file.h"

#include "base/crypto/cipher.h"
#include "base/crypto/encoding.h"
#include "base/crypto/signature.h"
#include "base/text/format.h"
#include "framework/files/md5_helper.h"
#include "launcher/build_settings.h"

namespace lumbra::ModuleFile {
namespace {

constexpr size_t kKeyLength = 32;
constexpr size_t kIvLength = 16;

/// The setting's text, cut to `length` bytes or filled up with zeros.
std::string StringToBytes(const engine::Setting<std::string>& setting, size_t length) {
    std::string bytes = setting.Get();
    if (bytes.empty()) throw engine::SettingsError("The build setting " + setting.Key() + " is not set.");
    bytes.resize(length);
    return bytes;
}

std::string KeyBytes() { return StringToBytes(BuildSettings::EncryptionKey, kKeyLength); }
std::string IvBytes() { return StringToBytes(BuildSettings::EncryptionIV, kIvLength); }

std::string XorData(std::string data) {
    const std::string key = StringToBytes(BuildSettings::XorKey, kKeyLength);
    for (size_t i = 0; i < data.size(); ++i) data[i] ^= key[i % kKeyLength];
    return data;
}

/// The name and the version are signed too, so that one signed module cannot be passed off as another, nor an older
/// release's as the current one. The leading line tells this form from the earlier one, which signed the name and the
/// bytes alone: no signature of that form verifies.
std::string SignedMessage(std::string_view module, int patchVersion, std::string_view stored) {
    return base::Concat("module signature 2\n", module, "\n", patchVersion, "\n", stored);
}

}  // namespace

std::string StoredName(std::string_view module) { return MD5Helper::FromString(module); }

std::string Encrypt(std::string_view image) { return XorData(base::AesCbcEncrypt(image, KeyBytes(), IvBytes())); }

std::string Decrypt(std::string_view stored) {
    return base::AesCbcDecrypt(XorData(std::string(stored)), KeyBytes(), IvBytes());
}

std::string Sign(std::string_view module, int patchVersion, std::string_view stored, std::string_view privateKey) {
    return base::Sign(SignedMessage(module, patchVersion, stored), privateKey);
}

bool HasPublicKey() { return !BuildSettings::modulePublicKey.Get().empty(); }

bool TrustsUnsigned() { return !HasPublicKey() && BuildSettings::allowUnsignedModules.Get(); }

bool Verify(std::string_view module, int patchVersion, std::string_view stored, std::string_view signature) {
    const auto publicKey = base::TryFromHex(BuildSettings::modulePublicKey.Get());
    return patchVersion > 0 && publicKey &&
           base::VerifySignature(SignedMessage(module, patchVersion, stored), signature, *publicKey);
}

}  // namespace lumbra::ModuleFile
