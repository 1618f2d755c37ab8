/*
 * Makes Ed25519 keys, signs and verifies through OpenSSL, with keys and signatures passed as raw
 * bytes. Each call builds its own key object and context and frees them on return, so calls share
 * no state here. Failures while making keys or signing throw CryptoError, whereas verifying
 * answers false.
 */
#include "base/crypto/signature.h"

#include <openssl/err.h>

#include "base/crypto/openssl.h"
#include "base/crypto/random.h"

namespace base {
namespace {

using namespace openssl;

constexpr size_t kKeySize = 32;
constexpr size_t kSignatureSize = 64;
constexpr const char* kMalformed = "The signing key is malformed.";

Key ImportPrivate(std::string_view privateKey) {
    Key key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, In(privateKey), privateKey.size()));
    // The comparison gives 1 or 0, so a null key, as from 31 bytes instead of 32, throws.
    Require(key != nullptr, kMalformed);
    return key;
}

}  // namespace

SigningKeys NewSigningKeys() {
    // Any 32 bytes form a valid Ed25519 private key, so no draw needs repeating.
    const std::string privateKey = RandomBytes(kKeySize);
    return {privateKey, PublicKeyOf(privateKey)};
}

std::string PublicKeyOf(std::string_view privateKey) {
    std::string publicKey(kKeySize, '\0');
    size_t size = publicKey.size();
    // The temporary key lives until the whole statement ends, so its raw pointer holds for the
    // call.
    Require(EVP_PKEY_get_raw_public_key(ImportPrivate(privateKey).get(), Out(publicKey), &size), kMalformed);
    return publicKey;
}

std::string Sign(std::string_view message, std::string_view privateKey) {
    const Key key = ImportPrivate(privateKey);
    const DigestContext context(EVP_MD_CTX_new());
    std::string signature(kSignatureSize, '\0');
    size_t size = signature.size();
    // No digest is named because Ed25519 does its own hashing, and OpenSSL refuses one here.
    Require(EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()), kMalformed);
    Require(EVP_DigestSign(context.get(), Out(signature), &size, In(message), message.size()), kMalformed);
    return signature;
}

bool VerifySignature(std::string_view message, std::string_view signature, std::string_view publicKey) {
    const Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, In(publicKey), publicKey.size()));
    const DigestContext context(EVP_MD_CTX_new());
    // A null key stops the chain before it is used. Comparing with 1 matters, since a negative
    // error result would otherwise count as true.
    const bool valid =
        key && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
        EVP_DigestVerify(context.get(), In(signature), signature.size(), In(message), message.size()) == 1;
    ERR_clear_error();
    return valid;
}

}  // namespace base
