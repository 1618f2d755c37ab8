#include "base/crypto/md5_lanes.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/crypto/digest.h"
#include "base/crypto/encoding.h"
#include "base/crypto/md5_stream.h"
#include "base/exception.h"
#include "support/base/temp_folder.h"

namespace base {
namespace {

constexpr size_t kStreamBound = 1024 * 1024;
constexpr size_t kTotalBound = 8 * 1024 * 1024;

// Around the padding's edges (55, 56, 63, 64, 65), across chunks of 64 KiB, and odd.
constexpr size_t kLengths[] = {0, 1, 55, 56, 63, 64, 65, 127, 128, 1000, 64 * 1024 - 1, 64 * 1024 + 1, 200'003};

std::string Bytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

/// Runs the work on four threads at once, each with its index and a text to set on a failure, and expects none.
void OnFourThreads(const std::function<void(int, std::string&)>& work) {
    std::vector<std::string> failures(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back([&, t] { work(t, failures[t]); });
    for (std::thread& thread : threads) thread.join();
    for (const std::string& failure : failures) EXPECT_EQ(failure, "");
}

std::string LaneDigest(Md5State state, std::string_view bytes) {
    const size_t whole = bytes.size() / kMd5BlockSize * kMd5BlockSize;
    return ToHex(FinishMd5(state, bytes.substr(whole), bytes.size()));
}

TEST(Md5Lanes, AgreeWithOneStreamForEveryLaneCount) {
    // Every count of lanes that a pass may have, and one more than the widest, each lane with a length of its own, so
    // that lanes drop out of the pass one by one; with each set of kernels, as on processors with fewer vectors.
    for (const Md5Kernels kernels : {Md5Kernels::Best, Md5Kernels::Avx2, Md5Kernels::Plain}) {
        for (size_t count : {1, 2, 3, 4, 7, 8, 9, 16, 17, 33}) {
            std::vector<std::string> bytes;
            std::vector<Md5State> states(count), alone(count);
            std::vector<Md5Lane> lanes, lanesAlone;
            for (size_t i = 0; i < count; ++i) {
                bytes.push_back(Bytes(kLengths[(i * 5 + count) % std::size(kLengths)], i));
            }
            for (size_t i = 0; i < count; ++i) {
                const auto* data = reinterpret_cast<const unsigned char*>(bytes[i].data());
                lanes.push_back({&states[i], data, bytes[i].size() / kMd5BlockSize});
                lanesAlone.push_back({&alone[i], data, bytes[i].size() / kMd5BlockSize});
            }
            AdvanceMd5(lanes, kernels);
            AdvanceMd5OneByOne(lanesAlone);
            for (size_t i = 0; i < count; ++i) {
                EXPECT_EQ(LaneDigest(states[i], bytes[i]), Md5Hex(bytes[i]))
                    << static_cast<int>(kernels) << ": " << count << " lanes, lane " << i;
                EXPECT_EQ(LaneDigest(alone[i], bytes[i]), Md5Hex(bytes[i])) << bytes[i].size();
            }
        }
    }
}

TEST(Md5Streams, AgreeWithOneStreamInUnevenPieces) {
    const size_t pieces[] = {1, 63, 64, 65, 7, 70'000, 3};
    Md5Stream stream;
    for (size_t length : kLengths) {
        const std::string bytes = Bytes(length, static_cast<uint32_t>(length));
        std::string_view rest = bytes;
        for (size_t i = 0; !rest.empty(); ++i) {
            const size_t size = std::min(rest.size(), pieces[i % std::size(pieces)]);
            stream.Add(rest.substr(0, size));
            rest.remove_prefix(size);
        }
        // The same stream goes on afresh after each digest.
        EXPECT_EQ(stream.FinishHex(), Md5Hex(bytes)) << length;
        EXPECT_EQ(Md5HexInLanes(bytes), Md5Hex(bytes)) << length;
    }
    const support::TempFolder folder;
    const std::string kept = Bytes(300'001, 9);
    EXPECT_EQ(stream.Add("ab").AddFile(folder.Write("kept", kept)).FinishHex(), Md5Hex("ab" + kept));
    EXPECT_THROW(stream.AddFile(folder / "absent"), IoError);
}

TEST(Md5Streams, FillPassesAcrossChunksForEveryPieceAndOrderWithinTheirBounds) {
    // Ten streams fed in turn, each in pieces of its own size, with bodies held whole waiting beside them: passes fill
    // their lanes before any digest is wanted and take parts of chunks, and every stream stays within its bound and
    // all of them within the total one. Then the digests in an order unlike that of the feeding.
    const size_t pieces[] = {999, 64 * 1024, 100'003, 4096, 65, 300'000, 64 * 1024 + 64, 1, 200'000, 70'001};
    constexpr size_t kStreams = std::size(pieces);
    std::vector<std::string> bytes;
    std::vector<std::unique_ptr<Md5Stream>> streams;
    for (size_t i = 0; i < kStreams; ++i) {
        bytes.push_back(Bytes(i == 7 ? 5'000 : 1'200'000 + i * 4'099, static_cast<uint32_t>(i)));
        streams.push_back(std::make_unique<Md5Stream>());
    }
    std::vector<std::string> plain;
    std::vector<OfferedBytes> offered;
    for (size_t length : {256 * 1024, 100'001, 64}) {
        plain.push_back(Bytes(length, static_cast<uint32_t>(length)));
        offered.emplace_back(plain.back());
    }
    std::vector<size_t> fed(kStreams, 0);
    size_t mostInAll = 0;
    for (bool isFeeding = true; isFeeding;) {
        isFeeding = false;
        for (size_t i = 0; i < kStreams; ++i) {
            const size_t size = std::min(bytes[i].size() - fed[i], pieces[i]);
            streams[i]->Add(std::string_view(bytes[i]).substr(fed[i], size));
            fed[i] += size;
            isFeeding |= fed[i] < bytes[i].size();
            ASSERT_LE(streams[i]->WaitingBytes(), kStreamBound) << i;
            ASSERT_LE(Md5Stream::WaitingInAll(), kTotalBound) << i;
            mostInAll = std::max(mostInAll, Md5Stream::WaitingInAll());
        }
    }
    // Passes began before any digest was wanted, where a pass has lanes enough: each stream alone would have let 1 MiB
    // wait.
    if (Md5LaneWidth() >= 4) EXPECT_LT(mostInAll, kStreamBound * 3);
    for (size_t k = 0; k < kStreams; ++k) {
        const size_t i = (k * 3 + 2) % kStreams;
        EXPECT_EQ(streams[i]->FinishHex(), Md5Hex(bytes[i])) << i;
        if (k < offered.size()) EXPECT_EQ(Md5HexInLanes(offered[k].Bytes()), Md5Hex(plain[k])) << k;
    }
    EXPECT_EQ(Md5Stream::WaitingInAll(), 0);
}

TEST(Md5Streams, ShareLanesAcrossThreadsAndStayWithinTheirBounds) {
    // Each thread keeps many streams open at once, feeding them in turn, so that bytes wait in all of them and any
    // thread's pass takes those of others; some streams grow past their own bound and all together past the total one,
    // and some are dropped unfinished while other threads may be hashing them.
    constexpr size_t kStreams = 6;
    OnFourThreads([](int t, std::string& failure) {
        std::mt19937 random(t);
        for (int round = 0; round < 3; ++round) {
            std::vector<std::string> bytes;
            std::vector<std::unique_ptr<Md5Stream>> streams;
            for (size_t i = 0; i < kStreams; ++i) {
                bytes.push_back(Bytes(i == 0 ? 3'000'000 : random() % 400'000, random()));
                streams.push_back(std::make_unique<Md5Stream>());
            }
            std::vector<size_t> fed(kStreams, 0);
            for (bool isFeeding = true; isFeeding;) {
                isFeeding = false;
                for (size_t i = 0; i < kStreams; ++i) {
                    const size_t size = std::min<size_t>(bytes[i].size() - fed[i], 1 + random() % 100'000);
                    streams[i]->Add(std::string_view(bytes[i]).substr(fed[i], size));
                    fed[i] += size;
                    isFeeding |= fed[i] < bytes[i].size();
                    // Also while another thread's pass holds its bytes.
                    if (streams[i]->WaitingBytes() > kStreamBound) failure = "past the bound of a stream";
                }
            }
            // A body held whole shares passes with the bytes that wait, and they with it.
            if (Md5HexInLanes(bytes[1]) != Md5Hex(bytes[1])) failure = "a body held whole";
            streams.back().reset();
            for (size_t i = 0; i + 1 < kStreams; ++i) {
                if (streams[i]->FinishHex() != Md5Hex(bytes[i])) failure = std::to_string(bytes[i].size()) + " bytes";
            }
        }
    });
}

TEST(Md5Offers, AgreeWithOneStreamForEveryLengthAndCountWaiting) {
    // However many bodies wait, from one to more than a pass takes, the first check hashes the others in its lanes and
    // theirs find the digest done; the checks go in an order unlike that of the offers.
    for (size_t count : {1, 2, 3, 9, 16, 17, 40}) {
        std::vector<std::string> plain;
        std::vector<OfferedBytes> offered;
        for (size_t i = 0; i < count; ++i) {
            const size_t length = i % 3 == 0 ? 16 << 10 : kLengths[(i * 7 + count) % std::size(kLengths)];
            plain.push_back(Bytes(length, static_cast<uint32_t>(i + count)));
            offered.emplace_back(plain.back());
        }
        size_t whole = 0;
        for (const std::string& each : plain) whole += each.size() / 64 * 64;
        EXPECT_EQ(Md5Stream::WaitingInAll(), whole) << count << " waiting";
        // Moved, as a job that holds one is, without the bytes moving.
        std::vector<OfferedBytes> moved(std::make_move_iterator(offered.begin()),
                                        std::make_move_iterator(offered.end()));
        for (size_t k = 0; k < count; ++k) {
            const size_t i = (k * 5 + 1) % count;
            const std::string_view view = moved[i].Bytes();
            EXPECT_EQ(Md5HexInLanes(view), Md5Hex(plain[i])) << count << " waiting, body " << i << ", " << view.size();
            // Asked again, and for a part that begins where the body does: each has its own digest.
            EXPECT_EQ(Md5HexInLanes(view), Md5Hex(plain[i]));
            EXPECT_EQ(Md5HexInLanes(view.substr(0, view.size() / 2)), Md5Hex(plain[i].substr(0, view.size() / 2)));
        }
        EXPECT_EQ(Md5Stream::WaitingInAll(), 0) << count << " checked";
    }
}

TEST(Md5Offers, MayBeDroppedUncheckedWhileOthersHashThem) {
    // Every thread offers bodies and checks some, and each check's passes take at most 512 KiB of a body, so the bodies
    // of up to 1 MiB go on waiting while the others' checks take them into their passes. The rest are dropped
    // unchecked, as a refused or cancelled write does, or taken back, while a pass may hold them.
    OnFourThreads([](int t, std::string& failure) {
        std::mt19937 random(t);
        for (int round = 0; round < 10; ++round) {
            std::vector<std::string> plain;
            std::vector<OfferedBytes> offered;
            for (int i = 0; i < 8; ++i) {
                plain.push_back(Bytes(64 + random() % (1 << 20), random()));
                offered.emplace_back(plain.back());
            }
            Md5Stream stream;
            stream.Add(plain[0]);
            for (size_t i = 0; i < offered.size(); ++i) {
                const uint32_t fate = random() % 4;
                if (fate < 2) {
                    offered[i] = OfferedBytes(std::string());
                } else if (fate == 2) {
                    if (offered[i].Release() != plain[i] || offered[i]) failure = "taken back";
                } else if (Md5HexInLanes(offered[i].Bytes()) != Md5Hex(plain[i])) {
                    failure = std::to_string(plain[i].size()) + " bytes";
                }
            }
            if (stream.FinishHex() != Md5Hex(plain[0])) failure = "a stream";
        }
    });
}

}  // namespace
}  // namespace base
