/*
 * Computes MD5, SHA-1 and SHA-256 digests, HMACs and PBKDF2 keys with OpenSSL. A Digest holds one
 * running context, which Add and AddFile feed and Finish reads and restarts; the short hex helpers
 * chain those calls on a temporary. Hmac and Pbkdf2 work without a Digest and share just the
 * choice of algorithm.
 */
#include "base/crypto/digest.h"

#include <openssl/hmac.h>

#include "base/crypto/encoding.h"
#include "base/crypto/openssl.h"
#include "base/files/streams.h"

namespace base {
namespace {

using namespace openssl;

constexpr const char* kFailed = "The digest could not be computed.";

const EVP_MD* AlgorithmOf(DigestKind kind) {
    // Whatever is neither of the first two kinds becomes SHA-256, so a new kind needs a branch of
    // its own.
    return kind == DigestKind::Md5 ? EVP_md5() : kind == DigestKind::Sha1 ? EVP_sha1() : EVP_sha256();
}

}  // namespace

Digest::Digest(DigestKind kind) : _context(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
    Require(_context && EVP_DigestInit_ex2(_context.get(), AlgorithmOf(kind), nullptr), kFailed);
}

Digest& Digest::Add(std::string_view bytes) {
    Require(EVP_DigestUpdate(_context.get(), bytes.data(), bytes.size()), kFailed);
    return *this;
}

Digest& Digest::AddFile(const std::string& path) {
    FileReader file(path);
    // An empty chunk means the end of the file.
    for (auto chunk = file.ReadChunk(); !chunk.empty(); chunk = file.ReadChunk()) Add(chunk);
    return *this;
}

std::string Digest::Finish() {
    std::string digest(EVP_MD_CTX_get_size(_context.get()), '\0');
    Require(EVP_DigestFinal_ex(_context.get(), Out(digest), nullptr), kFailed);
    // A null algorithm keeps the one already set. Without this restart the context would stay
    // finished and could not take another message.
    Require(EVP_DigestInit_ex2(_context.get(), nullptr, nullptr), kFailed);
    return digest;
}

std::string Digest::FinishHex() { return ToHex(Finish()); }

std::string Md5Hex(std::string_view bytes) { return Digest(DigestKind::Md5).Add(bytes).FinishHex(); }

std::string Md5HexOfFile(const std::string& path) { return Digest(DigestKind::Md5).AddFile(path).FinishHex(); }

std::string Sha1Hex(std::string_view bytes) { return Digest(DigestKind::Sha1).Add(bytes).FinishHex(); }

std::string Sha256Hex(std::string_view bytes) { return Digest(DigestKind::Sha256).Add(bytes).FinishHex(); }

std::string Hmac(DigestKind kind, std::string_view key, std::string_view bytes) {
    const EVP_MD* algorithm = AlgorithmOf(kind);
    std::string digest(EVP_MD_get_size(algorithm), '\0');
    Require(HMAC(algorithm, In(key), SizeOf(key), In(bytes), bytes.size(), Out(digest), nullptr) != nullptr, kFailed);
    return digest;
}

std::string Pbkdf2(DigestKind kind, std::string_view password, std::string_view salt, int iterations, size_t size) {
    // The length of this string tells OpenSSL how many key bytes to derive.
    std::string key(size, '\0');
    Require(PKCS5_PBKDF2_HMAC(password.data(), SizeOf(password), In(salt), SizeOf(salt), iterations, AlgorithmOf(kind),
                              SizeOf(key), Out(key)),
            kFailed);
    return key;
}

}  // namespace base
