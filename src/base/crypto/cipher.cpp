/*
 * Encrypts and decrypts byte strings with AES, in CBC and GCM mode, and with RSA, through
 * OpenSSL's EVP interface. Each AES function sets up a context for one use and sends the whole
 * input through it; GCM also exchanges a tag before or after that run. The RSA functions turn raw
 * key parts into an OpenSSL key and share one routine, which is handed the start and run calls of
 * its direction.
 */
#include "base/crypto/cipher.h"

#include <vector>

#include <openssl/core_names.h>
#include <openssl/param_build.h>

#include "base/crypto/openssl.h"
#include "base/crypto/random.h"
#include "base/text/format.h"

namespace base {
namespace {

using namespace openssl;

// This and the tag size fix the layout of sealed data, so a change to either makes data sealed
// earlier unreadable.
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

enum class Direction : bool { Decrypt, Encrypt };

class Aes {
public:
    Aes(std::string_view mode, Direction direction, std::string_view key, std::string_view iv) {
        // The key length selects the cipher: 16 bytes in CBC mode give "AES-128-CBC". A length
        // without a cipher finds nothing and fails the next check.
        const EVP_CIPHER* cipher = EVP_get_cipherbyname(Format("AES-{0}-{1}", 8 * key.size(), mode).c_str());
        Require(cipher != nullptr, "An AES key has 16, 24 or 32 bytes.");
        // OpenSSL is not told how long the vector is and would read past the end of a short one.
        Require(SizeOf(iv) == EVP_CIPHER_get_iv_length(cipher), "The initial vector has the wrong length.");
        Require(EVP_CipherInit_ex2(_context.get(), cipher, In(key), In(iv), direction == Direction::Encrypt, nullptr),
                "The cipher could not be set up.");
    }

    std::string Run(std::string_view input) {
        // CBC padding makes the output longer than the input: 20 bytes give 16 in `body` and 16 in
        // `tail`.
        std::string output(input.size() + EVP_MAX_BLOCK_LENGTH, '\0');
        int body = 0;
        int tail = 0;
        // The final call is what notices bad CBC padding or a wrong GCM tag, so no output is
        // returned before it succeeds.
        Require(EVP_CipherUpdate(_context.get(), Out(output), &body, In(input), SizeOf(input)) &&
                    EVP_CipherFinal_ex(_context.get(), Out(output) + body, &tail),
                "The data is damaged, or the key is wrong.");
        output.resize(body + tail);
        return output;
    }

    // The order depends on the direction: a tag is read after Run when sealing, but set before Run
    // when opening, because the final call compares it. `tag` must already have kTagSize bytes.
    void ExchangeTag(int command, std::string& tag) {
        Require(EVP_CIPHER_CTX_ctrl(_context.get(), command, kTagSize, tag.data()), "The cipher takes no tag.");
    }

private:
    Owned<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> _context{EVP_CIPHER_CTX_new()};
};

using KeyContext = Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free>;

Key Import(const RsaKey& key) {
    constexpr const char* kMalformed = "The RSA key is malformed.";
    const std::pair<const char*, std::string_view> parts[] = {
        {OSSL_PKEY_PARAM_RSA_N, key.modulus},    {OSSL_PKEY_PARAM_RSA_E, key.exponent},
        {OSSL_PKEY_PARAM_RSA_D, key.d},          {OSSL_PKEY_PARAM_RSA_FACTOR1, key.p},
        {OSSL_PKEY_PARAM_RSA_FACTOR2, key.q},    {OSSL_PKEY_PARAM_RSA_EXPONENT1, key.dp},
        {OSSL_PKEY_PARAM_RSA_EXPONENT2, key.dq}, {OSSL_PKEY_PARAM_RSA_COEFFICIENT1, key.inverseQ}};
    const Owned<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free> builder(OSSL_PARAM_BLD_new());
    std::vector<Owned<BIGNUM, BN_clear_free>> numbers;  // The builder only points to them.
    for (const auto& [name, bytes] : parts) {
        // A public key lacks the private parts; they are left out rather than passed as zeros.
        if (bytes.empty()) continue;
        numbers.emplace_back(BN_bin2bn(In(bytes), SizeOf(bytes), nullptr));
        Require(OSSL_PARAM_BLD_push_BN(builder.get(), name, numbers.back().get()), kMalformed);
    }

    const Owned<OSSL_PARAM, OSSL_PARAM_free> parameters(OSSL_PARAM_BLD_to_param(builder.get()));
    const KeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* imported = nullptr;
    Require(EVP_PKEY_fromdata_init(context.get()), kMalformed);
    Require(EVP_PKEY_fromdata(context.get(), &imported, EVP_PKEY_KEYPAIR, parameters.get()), kMalformed);
    return Key(imported);
}

/// PKCS#1 v1.5 is OpenSSL's default padding.
std::string RunRsa(decltype(EVP_PKEY_encrypt_init) start, decltype(EVP_PKEY_encrypt) run, std::string_view input,
                   const RsaKey& key) {
    constexpr const char* kFailed = "The data does not fit the RSA key.";
    // The context keeps its own reference to the key, so the temporary may go at the end of this
    // statement.
    const KeyContext context(EVP_PKEY_CTX_new(Import(key).get(), nullptr));
    // A result is at most as long as the modulus. Decryption usually gives less, and `size` then
    // tells how much to keep.
    std::string output(key.modulus.size(), '\0');
    size_t size = output.size();
    Require(start(context.get()), kFailed);
    Require(run(context.get(), Out(output), &size, In(input), input.size()), kFailed);
    output.resize(size);
    return output;
}

}  // namespace

std::string AesCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    return Aes("CBC", Direction::Encrypt, key, iv).Run(plain);
}

std::string AesCbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv) {
    return Aes("CBC", Direction::Decrypt, key, iv).Run(cipher);
}

std::string AesGcmSeal(std::string_view plain, std::string_view key) {
    // GCM breaks down when a nonce repeats under one key, so each call draws a new one and puts it
    // in front for the reader.
    const std::string nonce = RandomBytes(kNonceSize);
    Aes aes("GCM", Direction::Encrypt, key, nonce);
    const std::string cipher = aes.Run(plain);
    std::string tag(kTagSize, '\0');
    aes.ExchangeTag(EVP_CTRL_AEAD_GET_TAG, tag);
    return nonce + cipher + tag;
}

std::string AesGcmOpen(std::string_view sealed, std::string_view key) {
    // Sealing an empty text gives 28 bytes, the least that can be opened. With fewer, the
    // subtractions below would wrap around.
    Require(sealed.size() >= kNonceSize + kTagSize, "The data is cut short.");
    Aes aes("GCM", Direction::Decrypt, key, sealed.substr(0, kNonceSize));
    std::string tag(sealed.substr(sealed.size() - kTagSize));
    aes.ExchangeTag(EVP_CTRL_AEAD_SET_TAG, tag);
    // Of 33 sealed bytes, the 5 from offset 12 are cipher text.
    return aes.Run(sealed.substr(kNonceSize, sealed.size() - kNonceSize - kTagSize));
}

std::string RsaEncrypt(std::string_view plain, const RsaKey& key) {
    return RunRsa(EVP_PKEY_encrypt_init, EVP_PKEY_encrypt, plain, key);
}

std::string RsaDecrypt(std::string_view cipher, const RsaKey& key) {
    // Import accepts a key without private parts, so their absence is reported here.
    Require(!key.d.empty(), "The RSA key has no private part.");
    return RunRsa(EVP_PKEY_decrypt_init, EVP_PKEY_decrypt, cipher, key);
}

}  // namespace base
