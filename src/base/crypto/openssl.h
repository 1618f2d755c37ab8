#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <openssl/evp.h>

// What the sources of this folder share. Not for use outside it.

namespace base::openssl {

template <auto free>
struct Freer {
    void operator()(auto* pointer) const { free(pointer); }
};

template <class T, auto free>
using Owned = std::unique_ptr<T, Freer<free>>;

using Key = Owned<EVP_PKEY, EVP_PKEY_free>;
using DigestContext = Owned<EVP_MD_CTX, EVP_MD_CTX_free>;

inline const unsigned char* In(std::string_view bytes) {
    // OpenSSL takes a null pointer to mean "unchanged", not "empty".
    return reinterpret_cast<const unsigned char*>(bytes.empty() ? "" : bytes.data());
}

inline unsigned char* Out(std::string& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }

/// The size as the `int` that OpenSSL's older calls take.
int SizeOf(std::string_view bytes);

/// Throws CryptoError unless a call's result is positive.
void Require(int result, const char* failure);

}  // namespace base::openssl
