#pragma once

#include <string>
#include <string_view>

// Ed25519 signatures. Keys are 32 raw bytes, signatures 64.

namespace base {

struct SigningKeys {
    std::string privateKey;
    std::string publicKey;
};

[[nodiscard]] SigningKeys NewSigningKeys();

/// Both throw CryptoError for a key of the wrong size.
[[nodiscard]] std::string PublicKeyOf(std::string_view privateKey);
[[nodiscard]] std::string Sign(std::string_view message, std::string_view privateKey);

/// False also for a malformed signature or key.
[[nodiscard]] bool VerifySignature(std::string_view message, std::string_view signature, std::string_view publicKey);

}  // namespace base
