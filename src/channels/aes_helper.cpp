/*
 * Runs text through an AES routine, with its key and initialization vector taken from three
 * settings. Encrypt and Decrypt share one function and differ only in the routine they pass to it,
 * so both use the same vector while the settings stay unchanged.
 */
#include "channels/aes_helper.h"

#include "account/utility/encryption.h"
#include "base/crypto/digest.h"
#include "base/crypto/encoding.h"
#include "engine/loop/console.h"

namespace lumbra {
namespace {

constexpr size_t kVectorSize = 16;

std::optional<std::string> Apply(auto cipher, std::string_view text) {
    std::optional<std::string> result;
    // A throw in here leaves the result empty, which is how a failure reaches the caller.
    engine::Guarded([&] {
        const std::string iv = base::Pbkdf2(base::DigestKind::Sha1, AesHelper::key.Get(), AesHelper::salt.Get(),
                                            AesHelper::iterations, kVectorSize);
        result = cipher(text, AesHelper::cipherKey.Get(), base::ToBase64(iv));
    });
    return result;
}

}  // namespace

engine::Setting<std::string> AesHelper::key{"textCipher.password", ""};
engine::Setting<std::string> AesHelper::salt{"textCipher.salt", ""};
engine::Setting<std::string> AesHelper::cipherKey{"textCipher.key", ""};

std::optional<std::string> AesHelper::Encrypt(std::string_view unencrypted) {
    return Apply(&LumbraSDK::AESHelperUtility::AESEncrypt, unencrypted);
}

std::optional<std::string> AesHelper::Decrypt(std::string_view encrypted) {
    return Apply(&LumbraSDK::AESHelperUtility::AESDecrypt, encrypted);
}

}  // namespace lumbra
