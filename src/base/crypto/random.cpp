#include "base/crypto/random.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <pthread.h>
#include <sys/random.h>

#include "base/crypto/crypto_error.h"
#include "base/crypto/encoding.h"

namespace base {

namespace {

// Straight from the system: log entries take a UUID even while the process exits, when OpenSSL has shut down.
void Fill(char* bytes, size_t count) {
    for (size_t filled = 0; filled < count;) {
        const ssize_t got = getrandom(bytes + filled, count - filled, 0);
        if (got > 0) filled += got;
        if (got < 0 && errno != EINTR) throw CryptoError("The system gave no random bytes.");
    }
}

/// Bumped in the child of a fork, whose threads must not hand out again what the parent's had.
std::atomic<uint32_t> forks;

/// Random bytes taken from the system a few thousand at a time: a log entry takes 16 for its UUID, and one call each
/// was two system calls for every file that an update writes.
struct Reserve {
    static constexpr size_t kSize = 4096;
    char bytes[kSize]{};
    size_t used = kSize;
    uint32_t fork = 0;

    void Take(char* into, size_t count) {
        if (const uint32_t now = forks.load(std::memory_order_relaxed); fork != now || kSize - used < count) {
            Fill(bytes, kSize);
            used = 0;
            fork = now;
        }
        std::memcpy(into, bytes + used, count);
        // Nothing handed out stays behind.
        std::memset(bytes + used, 0, count);
        used += count;
    }
};

}  // namespace

std::string RandomBytes(size_t count) {
    std::string bytes(count, '\0');
    Fill(bytes.data(), count);
    return bytes;
}

std::string NewUuid() {
    static const bool isWatchingForks =
        pthread_atfork(nullptr, nullptr, [] { forks.fetch_add(1, std::memory_order_relaxed); }) == 0;
    std::string bytes(16, '\0');
    if (isWatchingForks) {
        thread_local Reserve reserve;
        reserve.Take(bytes.data(), bytes.size());
    } else {
        // Unwatched, a forked child would hand out the parent's reserve again.
        Fill(bytes.data(), bytes.size());
    }
    bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);  // Version 4.
    bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);  // The variant of RFC 4122.
    std::string text = ToHex(bytes);
    for (const size_t at : {8, 13, 18, 23}) text.insert(at, 1, '-');
    return text;
}

}  // namespace base
