#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// MD5 of several independent streams side by side: one stream is sequential, but the lanes of a vector register can
// each advance a stream of their own. Padding and finishing stay with each stream.

namespace base {

/// The four words of an MD5 state, as they stand after whole blocks.
struct Md5State {
    std::array<uint32_t, 4> words{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
};

/// One stream's share of a call: its state, advanced in place by `blocks` whole 64-byte blocks read from `data`.
struct Md5Lane {
    Md5State* state;
    const unsigned char* data;
    size_t blocks;
};

inline constexpr size_t kMd5BlockSize = 64;

/// Which vectors a pass may use: the best that the processor has, at most those of AVX2, or none. The narrower ones are
/// for checking the paths of processors other than this one.
enum class Md5Kernels : uint8_t { Best, Avx2, Plain };

/// Advances every lane by its own blocks, as many lanes at once as the processor allows. The states must be distinct.
/// Any thread.
void AdvanceMd5(std::span<const Md5Lane> lanes, Md5Kernels kernels = Md5Kernels::Best);

/// The same one lane at a time, without vectors.
void AdvanceMd5OneByOne(std::span<const Md5Lane> lanes);

/// The most lanes that one pass of this processor takes.
[[nodiscard]] size_t Md5LaneWidth();

/// Pads the bytes that follow the whole blocks (fewer than 64) and gives the raw digest of the `length` bytes that
/// the state and the tail have taken.
[[nodiscard]] std::string FinishMd5(Md5State state, std::string_view tail, uint64_t length);

}  // namespace base
