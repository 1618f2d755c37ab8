#include "base/crypto/md5_stream.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "base/crypto/encoding.h"
#include "base/files/streams.h"

namespace base {
namespace {

constexpr size_t kChunkSize = 64 * 1024;
constexpr size_t kChunkBlocks = kChunkSize / kMd5BlockSize;
/// A stream with more than this waiting hashes its own, a chunk at a time. What waits below it may fill other passes.
constexpr size_t kStreamBound = 1024 * 1024;
/// With more than this waiting in all streams, whoever adds hashes the largest.
constexpr size_t kTotalBound = 8 * 1024 * 1024;
/// Chunks kept for reuse: as many as may wait, and a few for the streams that fill them. Handed back to the allocator
/// by one thread after another made them, they would scatter over the threads' arenas and raise the peak.
constexpr size_t kSpareChunks = kTotalBound / kChunkSize + 32;

}  // namespace

/// The streams whose bytes may share a pass. Process-wide, and it has no thread of its own.
class Md5Lanes {
public:
    using Chunk = Md5Stream::Chunk;
    using Lock = std::unique_lock<std::mutex>;

    static Md5Lanes& Get() {
        // Never destroyed, so that streams in other static objects may outlive it.
        static auto* lanes = new Md5Lanes;
        return *lanes;
    }

    void Enter(Md5Stream& stream) {
        const Lock lock(_mutex);
        _streams.push_back(&stream);
    }

    void Leave(Md5Stream& stream) {
        Lock lock(_mutex);
        _settled.wait(lock, [&] { return !stream._isBusy; });
        _waitingBytes -= stream._waitingBytes;
        for (Chunk& chunk : stream._waiting) Recycle(std::move(chunk.owned));
        Recycle(std::move(stream._filling.owned));
        std::erase(_streams, &stream);
    }

    Chunk NewChunk() {
        Chunk chunk;
        {
            const Lock lock(_mutex);
            if (!_spare.empty()) {
                chunk.owned = std::move(_spare.back());
                _spare.pop_back();
            }
        }
        if (!chunk.owned) chunk.owned = std::make_unique_for_overwrite<unsigned char[]>(kChunkSize);
        chunk.data = chunk.owned.get();
        return chunk;
    }

    /// Lets other passes take the chunk's whole blocks. With `mayHash`, hashes once too much waits.
    void Push(Md5Stream& stream, Chunk chunk, bool mayHash) {
        Lock lock(_mutex);
        const size_t size = chunk.end - chunk.begin;
        if (size == 0) return Recycle(std::move(chunk.owned));
        stream._waiting.push_back(std::move(chunk));
        stream._waitingBytes += size;
        _waitingBytes += size;
        if (!mayHash) return;
        Pass pass;
        while (!stream._isBusy && stream._waitingBytes > kStreamBound) Lead(pass, stream, lock);
        while (_waitingBytes > kTotalBound) {
            Md5Stream* largest = nullptr;
            for (Md5Stream* other : _streams) {
                if (other->_isBusy || other->_waiting.empty()) continue;
                if (!largest || other->_waitingBytes > largest->_waitingBytes) largest = other;
            }
            if (!largest) return;
            Lead(pass, *largest, lock);
        }
    }

    /// Returns once every waiting block of the stream is hashed: in passes that it leads while it can, and by others
    /// while they hold its bytes.
    void Settle(Md5Stream& stream) {
        Pass pass;
        Lock lock(_mutex);
        for (;;) {
            if (stream._isBusy) {
                _settled.wait(lock);
            } else if (!stream._waiting.empty()) {
                Lead(pass, stream, lock);
            } else {
                return;
            }
        }
    }

    /// Enters an unlisted stream with the whole blocks of bytes that its owner holds until it leaves, for other passes
    /// to take, unless another thread holds the lock.
    void Offer(Md5Stream& stream, std::string_view bytes) {
        const Lock lock(_mutex, std::try_to_lock);
        if (!lock.owns_lock()) return;
        _streams.push_back(&stream);
        stream._offered = bytes;
        const size_t whole = WholeOf(bytes);
        if (whole == 0) return;
        stream._waiting.push_back({.data = reinterpret_cast<const unsigned char*>(bytes.data()), .end = whole});
        stream._waitingBytes += whole;
        _waitingBytes += whole;
    }

    std::string DigestOfHeld(std::string_view bytes) {
        const size_t whole = WholeOf(bytes);
        if (Md5Stream* offered = FindOffer(bytes)) {
            // Its owner holds it while the caller holds the bytes; once settled, no pass touches its state.
            Settle(*offered);
            return ToHex(FinishMd5(offered->_state, bytes.substr(whole), bytes.size()));
        }
        Md5Stream stream;
        // Borrowed, since the caller holds the bytes until the digest is done.
        Push(stream, {.data = reinterpret_cast<const unsigned char*>(bytes.data()), .end = whole}, false);
        Settle(stream);
        return ToHex(FinishMd5(stream._state, bytes.substr(whole), bytes.size()));
    }

private:
    struct Taken {
        Md5Stream* stream;
        size_t bytes;
    };

    struct Pass {
        std::vector<Md5Lane> lanes;
        std::vector<Taken> taken;
        std::vector<Md5Stream*> ready;
    };

    /// A pass of the stream's first waiting chunk, with what waits in other streams in the other lanes, no more in any
    /// lane than in the first. Hashes without the lock, then gives the streams back.
    void Lead(Pass& pass, Md5Stream& lead, Lock& lock) {
        const size_t blocks = Take(pass, lead, kChunkBlocks);
        for (Md5Stream* stream : _streams) {
            if (!stream->_isBusy && !stream->_waiting.empty()) pass.ready.push_back(stream);
        }
        const size_t room = Md5LaneWidth() - 1;
        if (pass.ready.size() > room) {
            // The streams with the most waiting, so that what waits goes down fastest.
            std::nth_element(
                pass.ready.begin(), pass.ready.begin() + static_cast<ptrdiff_t>(room), pass.ready.end(),
                [](const Md5Stream* a, const Md5Stream* b) { return a->_waitingBytes > b->_waitingBytes; });
            pass.ready.resize(room);
        }
        for (Md5Stream* stream : pass.ready) Take(pass, *stream, blocks);
        lock.unlock();
        AdvanceMd5(pass.lanes);
        lock.lock();
        for (const Taken& taken : pass.taken) {
            Md5Stream& stream = *taken.stream;
            Chunk& front = stream._waiting.front();
            front.begin += taken.bytes;
            stream._waitingBytes -= taken.bytes;
            _waitingBytes -= taken.bytes;
            if (front.begin == front.end) {
                Recycle(std::move(front.owned));
                stream._waiting.pop_front();
            }
            stream._isBusy = false;
        }
        _settled.notify_all();
        pass.lanes.clear();
        pass.taken.clear();
        pass.ready.clear();
    }

    static size_t WholeOf(std::string_view bytes) { return bytes.size() / kMd5BlockSize * kMd5BlockSize; }

    Md5Stream* FindOffer(std::string_view bytes) {
        if (bytes.empty()) return nullptr;
        const Lock lock(_mutex);
        for (Md5Stream* stream : _streams) {
            if (stream->_offered.data() == bytes.data() && stream->_offered.size() == bytes.size()) return stream;
        }
        return nullptr;
    }

    /// Up to `blocks` of the stream's first waiting chunk, which holds whole blocks only.
    static size_t Take(Pass& pass, Md5Stream& stream, size_t blocks) {
        const Chunk& front = stream._waiting.front();
        const size_t count = std::min(blocks, (front.end - front.begin) / kMd5BlockSize);
        stream._isBusy = true;
        pass.lanes.push_back({&stream._state, front.data + front.begin, count});
        pass.taken.push_back({&stream, count * kMd5BlockSize});
        return count;
    }

    void Recycle(std::unique_ptr<unsigned char[]> bytes) {
        if (bytes && _spare.size() < kSpareChunks) _spare.push_back(std::move(bytes));
    }

    std::mutex _mutex;
    /// Told whenever a pass gives streams back.
    std::condition_variable _settled;
    std::vector<Md5Stream*> _streams;
    size_t _waitingBytes = 0;
    std::vector<std::unique_ptr<unsigned char[]>> _spare;
};

Md5Stream::Md5Stream() { Md5Lanes::Get().Enter(*this); }

Md5Stream::~Md5Stream() { Md5Lanes::Get().Leave(*this); }

Md5Stream& Md5Stream::Add(std::string_view bytes) {
    Md5Lanes& lanes = Md5Lanes::Get();
    _length += bytes.size();
    while (!bytes.empty()) {
        if (!_filling.owned) _filling = lanes.NewChunk();
        const size_t count = std::min(bytes.size(), kChunkSize - _filling.end);
        std::memcpy(_filling.owned.get() + _filling.end, bytes.data(), count);
        _filling.end += count;
        bytes.remove_prefix(count);
        if (_filling.end == kChunkSize) lanes.Push(*this, std::exchange(_filling, {}), true);
    }
    return *this;
}

Md5Stream& Md5Stream::AddFile(const std::string& path) {
    FileReader file(path);
    for (auto chunk = file.ReadChunk(); !chunk.empty(); chunk = file.ReadChunk()) Add(chunk);
    return *this;
}

std::string Md5Stream::Finish() {
    Md5Lanes& lanes = Md5Lanes::Get();
    // The whole blocks of the last chunk wait like the others; the rest is padded here.
    std::string tail;
    if (_filling.owned) {
        const size_t whole = _filling.end / kMd5BlockSize * kMd5BlockSize;
        tail.assign(reinterpret_cast<const char*>(_filling.data) + whole, _filling.end - whole);
        _filling.end = whole;
        lanes.Push(*this, std::exchange(_filling, {}), false);
    }
    lanes.Settle(*this);
    std::string digest = FinishMd5(std::exchange(_state, {}), tail, std::exchange(_length, 0));
    return digest;
}

std::string Md5Stream::FinishHex() { return ToHex(Finish()); }

struct OfferedBytes::Held {
    std::string bytes;
    /// After the bytes, so that it leaves the lanes before they are freed.
    std::optional<Md5Stream> stream;
};

OfferedBytes::OfferedBytes() = default;

OfferedBytes::OfferedBytes(std::string bytes) : _held(std::make_unique<Held>(std::move(bytes))) {
    Md5Lanes::Get().Offer(_held->stream.emplace(Md5Stream::Unlisted()), _held->bytes);
}

OfferedBytes::~OfferedBytes() = default;

OfferedBytes::OfferedBytes(OfferedBytes&&) noexcept = default;

OfferedBytes& OfferedBytes::operator=(OfferedBytes&&) noexcept = default;

const std::string& OfferedBytes::Bytes() const {
    static const std::string none;
    return _held ? _held->bytes : none;
}

std::string OfferedBytes::Release() {
    if (!_held) return {};
    const std::unique_ptr<Held> held = std::move(_held);
    held->stream.reset();
    return std::move(held->bytes);
}

std::string Md5HexInLanes(std::string_view bytes) { return Md5Lanes::Get().DigestOfHeld(bytes); }

}  // namespace base
