#include "base/crypto/random.h"

#include <cerrno>

#include <sys/random.h>

#include "base/crypto/crypto_error.h"
#include "base/crypto/encoding.h"

namespace base {

// Straight from the system: log entries take a UUID even while the process exits, when OpenSSL has shut down.
std::string RandomBytes(size_t count) {
    std::string bytes(count, '\0');
    for (size_t filled = 0; filled < count;) {
        const ssize_t got = getrandom(&bytes[filled], count - filled, 0);
        if (got > 0) filled += got;
        if (got < 0 && errno != EINTR) throw CryptoError("The system gave no random bytes.");
    }
    return bytes;
}

std::string NewUuid() {
    std::string bytes = RandomBytes(16);
    bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);  // Version 4.
    bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);  // The variant of RFC 4122.
    std::string text = ToHex(bytes);
    for (const size_t at : {8, 13, 18, 23}) text.insert(at, 1, '-');
    return text;
}

}  // namespace base
