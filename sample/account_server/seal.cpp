#include "seal.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace sample {
namespace {

using Bytes = std::vector<unsigned char>;
using Block = std::array<unsigned char, 16>;

/// Empty for a malformed text.
Bytes FromBase64(const std::string& text) {
    const Bytes letters(text.begin(), text.end());
    Bytes bytes(letters.size());
    const int size = EVP_DecodeBlock(bytes.data(), letters.data(), static_cast<int>(letters.size()));
    const int padding = text.ends_with("==") + text.ends_with("=");
    bytes.resize(std::max(size - padding, 0));
    return bytes;
}

std::string ToHex(const Block& block) {
    std::string text;
    for (const unsigned char byte : block) text += {"0123456789abcdef"[byte / 16], "0123456789abcdef"[byte % 16]};
    return text;
}

}  // namespace

std::optional<std::string> Unseal(const std::string& cipher, const std::string& key, const std::string& iv) {
    const Bytes input = FromBase64(cipher), keyBytes = FromBase64(key), ivBytes = FromBase64(iv);
    if (keyBytes.size() != 32 || ivBytes.size() != 16) return std::nullopt;

    const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(),
                                                                             &EVP_CIPHER_CTX_free);
    Bytes plain(input.size() + sizeof(Block));
    int size = 0, rest = 0;
    if (!EVP_DecryptInit(context.get(), EVP_aes_256_cbc(), keyBytes.data(), ivBytes.data()) ||
        !EVP_DecryptUpdate(context.get(), plain.data(), &size, input.data(), static_cast<int>(input.size())) ||
        !EVP_DecryptFinal(context.get(), plain.data() + size, &rest)) {
        return std::nullopt;
    }
    return std::string(plain.begin(), plain.begin() + size + rest);
}

std::string Md5(const std::string& text) {
    Block digest;
    if (!EVP_Digest(text.data(), text.size(), digest.data(), nullptr, EVP_md5(), nullptr))
        throw std::runtime_error("No MD5.");
    return ToHex(digest);
}

std::string NewToken() {
    Block random;
    if (RAND_bytes(random.data(), sizeof(Block)) != 1) throw std::runtime_error("No random bytes.");
    return ToHex(random);
}

}  // namespace sample
