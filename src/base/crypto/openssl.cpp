#include "base/crypto/openssl.h"

#include <utility>

#include <openssl/err.h>

#include "base/crypto/crypto_error.h"

namespace base::openssl {

int SizeOf(std::string_view bytes) {
    Require(std::in_range<int>(bytes.size() + EVP_MAX_BLOCK_LENGTH), "The data is too long.");
    return static_cast<int>(bytes.size());
}

void Require(int result, const char* failure) {
    if (result > 0) return;
    // What stays in the thread's queue would be blamed on its next TLS call.
    ERR_clear_error();
    throw CryptoError(failure);
}

}  // namespace base::openssl
