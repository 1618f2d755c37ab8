#include "base/crypto/md5_stream.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "base/crypto/encoding.h"
#include "base/files/streams.h"

namespace base {
namespace {

constexpr size_t kChunkSize = 64 * 1024;
constexpr size_t kChunkBlocks = kChunkSize / kMd5BlockSize;
/// A stream with more than this waiting hashes its own, down to half of it.
constexpr size_t kStreamBound = 1024 * 1024;
/// With more than this waiting in all streams, whoever adds hashes the largest.
constexpr size_t kTotalBound = 8 * 1024 * 1024;
/// Chunks kept for reuse, so that a busy run does not go to the allocator for each.
constexpr size_t kSpareChunks = 64;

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
        Drop(stream);
        std::erase(_streams, &stream);
    }

    std::unique_ptr<unsigned char[]> NewChunk() {
        {
            const Lock lock(_mutex);
            if (!_spare.empty()) {
                auto bytes = std::move(_spare.back());
                _spare.pop_back();
                return bytes;
            }
        }
        return std::make_unique_for_overwrite<unsigned char[]>(kChunkSize);
    }

    /// Hands on the stream's full chunk; hashes if too much waits.
    void Push(Md5Stream& stream) {
        Lock lock(_mutex);
        stream._waiting.push_back(std::move(stream._filling));
        stream._filling = {};
        stream._waitingBytes += kChunkSize;
        _waitingBytes += kChunkSize;
        if (stream._waitingBytes > kStreamBound || _waitingBytes > kTotalBound) Drain(stream, lock);
    }

    /// Takes the stream's waiting chunks for its own thread, once no other thread hashes them.
    std::deque<Chunk> Claim(Md5Stream& stream) {
        Lock lock(_mutex);
        _settled.wait(lock, [&] { return !stream._isBusy; });
        stream._isBusy = true;
        _waitingBytes -= stream._waitingBytes;
        stream._waitingBytes = 0;
        return std::exchange(stream._waiting, {});
    }

    void Unclaim(Md5Stream& stream, std::deque<Chunk> chunks) {
        const Lock lock(_mutex);
        for (Chunk& chunk : chunks) Recycle(std::move(chunk.bytes));
        Recycle(std::move(stream._filling.bytes));
        stream._filling = {};
        stream._state = {};
        stream._isBusy = false;
    }

    /// Advances the state by whole blocks, in passes of at most a chunk, with other streams' waiting bytes in the
    /// other lanes. The caller keeps the bytes alive and the state to itself.
    void Hash(Md5State& state, const unsigned char* data, size_t blocks) {
        if (blocks == 0) return;
        Pass pass;
        Lock lock(_mutex);
        while (blocks > 0) {
            const size_t count = std::min(blocks, kChunkBlocks);
            pass.lanes.push_back({&state, data, count});
            Run(pass, count, lock);
            data += count * kMd5BlockSize;
            blocks -= count;
        }
    }

private:
    struct Taken {
        Md5Stream* stream;
        size_t bytes;
    };

    struct Pass {
        std::vector<Md5Lane> lanes;
        std::vector<Taken> taken;
    };

    /// Fills the other lanes with waiting bytes, no more in any lane than the first has, hashes them without the lock,
    /// and gives the streams back.
    void Run(Pass& pass, size_t blocks, Lock& lock) {
        std::vector<Md5Stream*> ready;
        for (Md5Stream* stream : _streams) {
            if (!stream->_isBusy && !stream->_waiting.empty()) ready.push_back(stream);
        }
        const size_t room = Md5LaneWidth() - pass.lanes.size();
        if (ready.size() > room) {
            std::nth_element(
                ready.begin(), ready.begin() + static_cast<ptrdiff_t>(room), ready.end(),
                [](const Md5Stream* a, const Md5Stream* b) { return a->_waitingBytes > b->_waitingBytes; });
            ready.resize(room);
        }
        for (Md5Stream* stream : ready) Take(pass, *stream, blocks);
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
                Recycle(std::move(front.bytes));
                stream._waiting.pop_front();
            }
            stream._isBusy = false;
        }
        if (!pass.taken.empty()) _settled.notify_all();
        pass.lanes.clear();
        pass.taken.clear();
    }

    /// Up to `blocks` of the stream's first waiting chunk. Chunks wait whole and are taken in whole blocks.
    static void Take(Pass& pass, Md5Stream& stream, size_t blocks) {
        const Chunk& front = stream._waiting.front();
        const size_t count = std::min(blocks, (front.end - front.begin) / kMd5BlockSize);
        stream._isBusy = true;
        pass.lanes.push_back({&stream._state, front.bytes.get() + front.begin, count});
        pass.taken.push_back({&stream, count * kMd5BlockSize});
    }

    /// Hashes what waits until the stream and the total are within their bounds, or every stream is busy.
    void Drain(Md5Stream& own, Lock& lock) {
        Pass pass;
        for (;;) {
            Md5Stream* lead = !own._isBusy && own._waitingBytes > kStreamBound / 2 ? &own : nullptr;
            if (!lead && _waitingBytes > kTotalBound) {
                for (Md5Stream* stream : _streams) {
                    if (stream->_isBusy || stream->_waiting.empty()) continue;
                    if (!lead || stream->_waitingBytes > lead->_waitingBytes) lead = stream;
                }
            }
            if (!lead) return;
            Take(pass, *lead, kChunkBlocks);
            Run(pass, pass.lanes.front().blocks, lock);
        }
    }

    void Drop(Md5Stream& stream) {
        _waitingBytes -= stream._waitingBytes;
        stream._waitingBytes = 0;
        for (Chunk& chunk : stream._waiting) Recycle(std::move(chunk.bytes));
        stream._waiting.clear();
        Recycle(std::move(stream._filling.bytes));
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
        if (!_filling.bytes) _filling.bytes = lanes.NewChunk();
        const size_t count = std::min(bytes.size(), kChunkSize - _filling.end);
        std::memcpy(_filling.bytes.get() + _filling.end, bytes.data(), count);
        _filling.end += count;
        bytes.remove_prefix(count);
        if (_filling.end == kChunkSize) lanes.Push(*this);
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
    std::deque<Chunk> chunks = lanes.Claim(*this);
    for (const Chunk& chunk : chunks) {
        lanes.Hash(_state, chunk.bytes.get() + chunk.begin, (chunk.end - chunk.begin) / kMd5BlockSize);
    }
    std::string_view tail;
    if (_filling.bytes) {
        const size_t whole = _filling.end / kMd5BlockSize;
        lanes.Hash(_state, _filling.bytes.get(), whole);
        tail = {reinterpret_cast<const char*>(_filling.bytes.get()) + whole * kMd5BlockSize,
                _filling.end - whole * kMd5BlockSize};
    }
    std::string digest = FinishMd5(_state, tail, _length);
    lanes.Unclaim(*this, std::move(chunks));
    _length = 0;
    return digest;
}

std::string Md5Stream::FinishHex() { return ToHex(Finish()); }

std::string Md5HexInLanes(std::string_view bytes) {
    Md5State state;
    const size_t whole = bytes.size() / kMd5BlockSize;
    Md5Lanes::Get().Hash(state, reinterpret_cast<const unsigned char*>(bytes.data()), whole);
    return ToHex(FinishMd5(state, bytes.substr(whole * kMd5BlockSize), bytes.size()));
}

}  // namespace base
