#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/settings.h"

namespace lumbra {

/// Enciphers texts for the game to store. Equal texts give equal cipher texts, in every run. An error goes to the
/// console, and gives nothing.
class AesHelper {
public:
    /// The password of 16 bytes and the salt of 8 from which the vector is derived.
    static engine::Setting<std::string> key;
    static engine::Setting<std::string> salt;
    static constexpr int iterations = 1000;
    /// The AES key, in Base64.
    static engine::Setting<std::string> cipherKey;

    /// Gives Base64.
    [[nodiscard]] static std::optional<std::string> Encrypt(std::string_view unencrypted);
    [[nodiscard]] static std::optional<std::string> Decrypt(std::string_view encrypted);
};

}  // namespace lumbra
