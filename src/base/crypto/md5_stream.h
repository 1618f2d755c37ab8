#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "base/crypto/md5_lanes.h"

namespace base {

/// An MD5 digest whose bytes may wait, copied, to be hashed later in one pass with other streams' bytes, each stream in
/// a lane of its own. Whoever needs a digest, or has too many bytes waiting, hashes its own waiting bytes and fills the
/// other lanes with what waits in other streams; and whoever adds while several streams have enough waiting to fill a
/// pass hashes as much of each as keeps those lanes full. So the threads that add and finish do all the work, and
/// nothing is handed from one thread to another. What waits in each stream and in all together is bounded.
///
/// For one thread at a time, like Digest, which may differ from call to call.
class Md5Stream {
    /// Only an OfferedBytes names it.
    struct Unlisted {};

public:
    Md5Stream();
    /// The stream of an OfferedBytes, which enters the lanes only as its bytes are offered.
    explicit Md5Stream(Unlisted) {}
    /// Waits while another thread hashes bytes of this stream.
    ~Md5Stream();
    Md5Stream(const Md5Stream&) = delete;
    Md5Stream& operator=(const Md5Stream&) = delete;

    Md5Stream& Add(std::string_view bytes);
    /// Throws IoError when the file cannot be read.
    Md5Stream& AddFile(const std::string& path);

    /// The digest of everything added, after which it starts afresh.
    [[nodiscard]] std::string Finish();
    [[nodiscard]] std::string FinishHex();

    /// The bytes of this stream that wait to be hashed: at most 1 MiB once Add returns.
    [[nodiscard]] size_t WaitingBytes() const;
    /// The bytes that wait in all streams, copied or held whole: at most 8 MiB once an Add returns, while no other
    /// thread adds.
    [[nodiscard]] static size_t WaitingInAll();

private:
    friend class Md5Lanes;
    friend class OfferedBytes;

    /// Bytes of the stream, its own copy or, for bytes held whole, borrowed.
    struct Chunk {
        std::unique_ptr<unsigned char[]> owned;
        const unsigned char* data = nullptr;
        size_t begin = 0;
        size_t end = 0;
    };

    // Under the lanes' lock. Only whole blocks wait; a thread that has set `_isBusy` may hash them, and then it alone
    // touches `_state`. `_offered` is the body of an OfferedBytes.
    std::string_view _offered;
    std::deque<Chunk> _waiting;
    size_t _waitingBytes = 0;
    bool _isBusy = false;
    Md5State _state;

    // The caller's alone.
    Chunk _filling;
    uint64_t _length = 0;
};

/// Bytes held whole whose whole blocks wait in the lanes from the moment they are offered, borrowed, so that whoever
/// hashes before their own check takes them into a lane beside its own. Their check, Md5HexInLanes of these very bytes,
/// then finds their digest done or nearly. It owns the bytes at a place of their own, so that a move never touches
/// them, and dropping it waits for a pass that holds them and withdraws them first. Offering never hashes and never
/// waits: bytes that meet the lanes' lock taken are only hashed by their check, as if not offered. So any thread may
/// offer; like Md5Stream, for one thread at a time.
class OfferedBytes {
public:
    /// None.
    OfferedBytes();
    explicit OfferedBytes(std::string bytes);
    ~OfferedBytes();
    OfferedBytes(OfferedBytes&&) noexcept;
    OfferedBytes& operator=(OfferedBytes&&) noexcept;

    explicit operator bool() const { return _held != nullptr; }
    /// Empty for none.
    [[nodiscard]] const std::string& Bytes() const;
    explicit operator std::string_view() const { return Bytes(); }
    /// Withdraws the bytes and gives them back, without a copy; none are left.
    [[nodiscard]] std::string Release();

private:
    struct Held;
    std::unique_ptr<Held> _held;
};

/// The MD5 digest of bytes held whole, hashed in one pass with bytes that wait in streams, or taken from what the
/// lanes have done already when these are the bytes of an OfferedBytes.
[[nodiscard]] std::string Md5HexInLanes(std::string_view bytes);

}  // namespace base
