#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

// Results are raw bytes, except where the name says "Hex": those are lower-case hex digits.

namespace base {

enum class DigestKind : uint8_t { Md5, Sha1, Sha256 };

/// A digest of bytes that arrive piece by piece. For one thread at a time.
class Digest {
public:
    explicit Digest(DigestKind kind);

    Digest& Add(std::string_view bytes);
    /// Throws IoError when the file cannot be read.
    Digest& AddFile(const std::string& path);

    /// The digest of everything added, after which it starts afresh.
    [[nodiscard]] std::string Finish();
    [[nodiscard]] std::string FinishHex();

private:
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> _context;
};

[[nodiscard]] std::string Md5Hex(std::string_view bytes);
[[nodiscard]] std::string Md5HexOfFile(const std::string& path);
[[nodiscard]] std::string Sha1Hex(std::string_view bytes);
[[nodiscard]] std::string Sha256Hex(std::string_view bytes);

[[nodiscard]] std::string Hmac(DigestKind kind, std::string_view key, std::string_view bytes);
[[nodiscard]] std::string Pbkdf2(DigestKind kind, std::string_view password, std::string_view salt, int iterations,
                                 size_t size);

}  // namespace base
