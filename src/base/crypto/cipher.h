#pragma once

#include <string>
#include <string_view>

#include "base/crypto/crypto_error.h"

// Keys and data are raw bytes. Every failure is a CryptoError. An AES key has 16, 24 or 32 bytes.

namespace base {

/// With PKCS#7 padding and a vector of 16 bytes. It hides data, but does not show that it is unchanged.
[[nodiscard]] std::string AesCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv);
[[nodiscard]] std::string AesCbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv);

/// Gives a fresh nonce of 12 bytes, the cipher text and a tag of 16 bytes. Opening fails if any of it was changed.
[[nodiscard]] std::string AesGcmSeal(std::string_view plain, std::string_view key);
[[nodiscard]] std::string AesGcmOpen(std::string_view sealed, std::string_view key);

/// The parts of an RSA key as big-endian numbers. A public key has only the first two.
struct RsaKey {
    std::string modulus;
    std::string exponent;
    std::string d;
    std::string p;
    std::string q;
    std::string dp;
    std::string dq;
    std::string inverseQ;
};

/// One block, with PKCS#1 v1.5 padding.
[[nodiscard]] std::string RsaEncrypt(std::string_view plain, const RsaKey& key);
[[nodiscard]] std::string RsaDecrypt(std::string_view cipher, const RsaKey& key);

}  // namespace base
