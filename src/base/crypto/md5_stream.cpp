#include "base/crypto/md5_stream.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "base/crypto/encoding.h"
#include "base/files/streams.h"

namespace base {
namespace {

constexpr size_t kChunkSize = 64 * 1024;
/// A stream has at most this waiting once its bytes are added: past it, it hashes what is over. What waits below it
/// may fill other passes.
constexpr size_t kStreamBound = 1024 * 1024;
/// With more than this waiting in all streams, whoever adds hashes the largest down to half.
constexpr size_t kTotalBound = 8 * 1024 * 1024;
/// A pass costs about the same with three lanes or sixteen, so one begins on its own, before any digest is wanted,
/// once this many streams have at least kFillLeast waiting each; it takes from each lane only as much as keeps that
/// many full, and leaves the rest waiting for a fuller pass.
constexpr size_t kFullLanes = 4;
constexpr size_t kFillLeast = 128 * 1024;
/// The most that one pass takes from a lane, so that a digest wanted from a stream in another thread's pass does not
/// wait long.
constexpr size_t kPassMost = 512 * 1024;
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

    /// Lets other passes take the chunk's whole blocks. With `mayHash`, hashes once too much waits, and when enough
    /// streams have bytes waiting to fill a pass.
    void Push(Md5Stream& stream, Chunk chunk, bool mayHash) {
        Lock lock(_mutex);
        const size_t size = chunk.end - chunk.begin;
        if (size == 0) return Recycle(std::move(chunk.owned));
        stream._waiting.push_back(std::move(chunk));
        stream._waitingBytes += size;
        _waitingBytes += size;
        if (!mayHash) return;
        Pass pass;
        // A pass of another thread that holds the stream's bytes is waited for, so that nothing grows past its bound.
        while (stream._waitingBytes > kStreamBound) {
            if (stream._isBusy) {
                _settled.wait(lock);
            } else {
                Lead(pass, stream, lock, stream._waitingBytes - kStreamBound);
            }
        }
        while (_waitingBytes > kTotalBound) {
            Md5Stream* largest = Largest();
            if (!largest) {
                _settled.wait(lock);
                continue;
            }
            Lead(pass, *largest, lock, HalfOf(largest->_waitingBytes));
        }
        // Without vectors a pass has two lanes, and nothing begins before it must.
        if (Md5LaneWidth() >= kFullLanes && FillLevel() >= kFillLeast) Lead(pass, *Largest(), lock, 0);
    }

    /// Returns once every waiting block of the stream is hashed: in passes that it leads while it can, and by others
    /// while they hold its bytes.
    void Settle(Md5Stream& stream) {
        Pass pass;
        Lock lock(_mutex);
        for (;;) {
            if (stream._isBusy) {
                _settled.wait(lock);
            } else if (stream._waitingBytes > 0) {
                Lead(pass, stream, lock, stream._waitingBytes);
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

    size_t WaitingOf(const Md5Stream& stream) {
        const Lock lock(_mutex);
        return stream._waitingBytes;
    }

    size_t WaitingInAll() {
        const Lock lock(_mutex);
        return _waitingBytes;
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
    /// Whole blocks of one waiting chunk.
    struct Piece {
        const unsigned char* data;
        size_t blocks;
    };

    /// A stream's lane in a pass: `bytes` in its pieces from `at` to `last`, in order.
    struct Run {
        Md5Stream* stream;
        size_t bytes;
        size_t at;
        size_t last;
    };

    struct Pass {
        std::vector<Md5Stream*> ready;
        std::vector<Run> runs;
        std::vector<Piece> pieces;
        std::vector<Md5Lane> lanes;
    };

    /// A pass of at least `need` bytes of the lead (or kPassMost), which has that many waiting, beside what waits in
    /// other streams, in as many lanes as the processor has. Every lane takes as much from its stream, or all that
    /// waits there if less: enough to keep kFullLanes lanes full, or more for the lead's need. A lane goes on across
    /// its stream's chunks. Hashes without the lock, then gives the streams back.
    void Lead(Pass& pass, Md5Stream& lead, Lock& lock, size_t need) {
        pass.ready.push_back(&lead);
        for (Md5Stream* stream : _streams) {
            if (stream != &lead && !stream->_isBusy && stream->_waitingBytes > 0) pass.ready.push_back(stream);
        }
        const auto byWaiting = [](const Md5Stream* a, const Md5Stream* b) {
            return a->_waitingBytes > b->_waitingBytes;
        };
        const size_t width = Md5LaneWidth();
        if (pass.ready.size() > width) {
            // The streams with the most waiting, so that what waits goes down fastest.
            std::nth_element(pass.ready.begin() + 1, pass.ready.begin() + static_cast<ptrdiff_t>(width),
                             pass.ready.end(), byWaiting);
            pass.ready.resize(width);
        }
        size_t fill = 0;
        if (pass.ready.size() >= kFullLanes) {
            std::nth_element(pass.ready.begin(), pass.ready.begin() + kFullLanes - 1, pass.ready.end(), byWaiting);
            fill = pass.ready[kFullLanes - 1]->_waitingBytes;
        }
        const size_t most = std::min(std::max(need, fill), kPassMost);
        for (Md5Stream* stream : pass.ready) Take(pass, *stream, std::min(most, stream->_waitingBytes));
        lock.unlock();
        Hash(pass);
        lock.lock();
        for (const Run& run : pass.runs) {
            Md5Stream& stream = *run.stream;
            for (size_t left = run.bytes; left > 0;) {
                Chunk& front = stream._waiting.front();
                const size_t count = std::min(left, front.end - front.begin);
                front.begin += count;
                left -= count;
                if (front.begin == front.end) {
                    Recycle(std::move(front.owned));
                    stream._waiting.pop_front();
                }
            }
            stream._waitingBytes -= run.bytes;
            _waitingBytes -= run.bytes;
            stream._isBusy = false;
        }
        _settled.notify_all();
        pass.ready.clear();
        pass.runs.clear();
        pass.pieces.clear();
    }

    /// The first `bytes` that wait in the stream, whole blocks across its chunks.
    static void Take(Pass& pass, Md5Stream& stream, size_t bytes) {
        stream._isBusy = true;
        const size_t first = pass.pieces.size();
        for (size_t i = 0, left = bytes; left > 0; ++i) {
            const Chunk& chunk = stream._waiting[i];
            const size_t count = std::min(left, chunk.end - chunk.begin);
            pass.pieces.push_back({chunk.data + chunk.begin, count / kMd5BlockSize});
            left -= count;
        }
        pass.runs.push_back({&stream, bytes, first, pass.pieces.size()});
    }

    /// Advances every run in steps as long as the shortest piece at hand, so that a lane goes on across its chunks.
    static void Hash(Pass& pass) {
        std::vector<Md5Lane>& lanes = pass.lanes;
        for (;;) {
            size_t step = SIZE_MAX;
            for (const Run& run : pass.runs) {
                if (run.at < run.last) step = std::min(step, pass.pieces[run.at].blocks);
            }
            if (step == SIZE_MAX) return;
            lanes.clear();
            for (Run& run : pass.runs) {
                if (run.at == run.last) continue;
                Piece& piece = pass.pieces[run.at];
                lanes.push_back({&run.stream->_state, piece.data, step});
                piece.data += step * kMd5BlockSize;
                piece.blocks -= step;
                if (piece.blocks == 0) ++run.at;
            }
            AdvanceMd5(lanes);
        }
    }

    /// The stream with the most waiting that no pass holds, if any.
    Md5Stream* Largest() const {
        Md5Stream* largest = nullptr;
        for (Md5Stream* stream : _streams) {
            if (stream->_isBusy || stream->_waitingBytes == 0) continue;
            if (!largest || stream->_waitingBytes > largest->_waitingBytes) largest = stream;
        }
        return largest;
    }

    /// How much waits in the kFullLanes-th fullest stream that no pass holds.
    size_t FillLevel() const {
        std::array<size_t, kFullLanes> top{};
        for (const Md5Stream* stream : _streams) {
            if (stream->_isBusy || stream->_waitingBytes <= top.back()) continue;
            top.back() = stream->_waitingBytes;
            std::sort(top.begin(), top.end(), std::greater());
        }
        return top.back();
    }

    static size_t WholeOf(std::string_view bytes) { return bytes.size() / kMd5BlockSize * kMd5BlockSize; }
    static size_t HalfOf(size_t bytes) { return std::max(bytes / 2 / kMd5BlockSize * kMd5BlockSize, kMd5BlockSize); }

    Md5Stream* FindOffer(std::string_view bytes) {
        if (bytes.empty()) return nullptr;
        const Lock lock(_mutex);
        for (Md5Stream* stream : _streams) {
            if (stream->_offered.data() == bytes.data() && stream->_offered.size() == bytes.size()) return stream;
        }
        return nullptr;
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

size_t Md5Stream::WaitingBytes() const { return Md5Lanes::Get().WaitingOf(*this); }

size_t Md5Stream::WaitingInAll() { return Md5Lanes::Get().WaitingInAll(); }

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
